#pragma once
// A build spot's highlight: the "Selector" look from a press on the spot until the next press
// anywhere on the screen.
#include <memory>

#include "platform/rendering.h"
#include "platform/scene.h"

namespace sg {

class BuyAndSell;

class ChangeColor : public Component {
public:
    Ref<Renderer> rend;                   // the spot's renderer
    std::shared_ptr<const Material> mat0; // the plain look, "mat0"
    std::shared_ptr<const Material> mat1; // the highlight, "Selector"
    ObjectRef go;                         // not used
    Ref<BuyAndSell> buy;                  // not used
    ObjectRef gb;                         // the spot, once it has been highlighted

    // First-frame call: loads both looks and takes the spot's renderer.
    void on_first_frame() override;

    // Highlights the spot until the next press.
    void Change();

    static const TypeInfo& static_type();
    static void describe(Fields<ChangeColor>& f);

private:
    Routine Rechange();
};

}  // namespace sg
