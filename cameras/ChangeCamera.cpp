#include "cameras/ChangeCamera.h"

#include "platform/fields.h"

namespace sg {

namespace {

void show(const ObjectRef& camera, bool shown) {
    if (camera) camera->set_active(shown);
}

}  // namespace

void ChangeCamera::on_first_frame() {
    cameraIndex = 0;
    for (std::size_t i = 1; i < cameras.size(); ++i) show(cameras[i], false);
    if (!cameras.empty()) show(cameras[0], true);
}

void ChangeCamera::CamButton() {
    if (cameras.empty()) return;
    // an index the scene or a list change left outside the list starts over at the first camera
    if (cameraIndex >= 0 && static_cast<std::size_t>(cameraIndex) < cameras.size())
        show(cameras[static_cast<std::size_t>(cameraIndex)], false);
    ++cameraIndex;
    if (cameraIndex < 0 || static_cast<std::size_t>(cameraIndex) >= cameras.size()) cameraIndex = 0;
    show(cameras[static_cast<std::size_t>(cameraIndex)], true);
}

void ChangeCamera::describe(Fields<ChangeCamera>& f) {
    f.field("cameraIndex", &ChangeCamera::cameraIndex);
    f.field("cameras", &ChangeCamera::cameras);
    f.operation("CamButton", &ChangeCamera::CamButton);
}

SG_COMPONENT(ChangeCamera)

}  // namespace sg
