#pragma once
// Scene loading by number: 0 is the main menu, 1 the battle. A load switches scenes at the end of
// the frame it was asked in; a background load reports its progress first.
#include <memory>

namespace sg {

class SceneLoad {
public:
    virtual ~SceneLoad() = default;
    // 0 to 0.9 while loading; 0.9 once the scene is ready to switch in (it then switches at the end
    // of that frame); 1 once switched.
    virtual float progress() const = 0;
    virtual bool done() const = 0;
};

class SceneLoading {
public:
    virtual ~SceneLoading() = default;
    virtual int active_scene() const = 0;
    // Ends every object, component and routine of the current scene at the end of this frame and
    // starts scene `number` in the next. Nothing is written to the store at that moment.
    virtual void load(int number) = 0;
    // The same, preparing the scene over several frames first.
    virtual std::shared_ptr<const SceneLoad> load_in_background(int number) = 0;
};

}  // namespace sg
