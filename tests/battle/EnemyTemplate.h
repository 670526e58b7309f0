#pragma once
// The smallest enemy template the battle tests spawn: the walking and health components, a body and
// collider, children 0 to 25 (0 to 22 the hidden looks, 24 and 25 the boss lift's attachments) and
// the hidden slow and poison effects.
#include <string>

namespace sg::testing {

// children_at_height: the children stand 1 above the enemy, so a test can see the boss lift move them.
inline std::string enemy_template(bool children_at_height = false) {
    std::string children;
    for (int i = 0; i < 26; ++i)
        children += R"js({"name": ")js" + std::to_string(i) + "\"" + (children_at_height ? R"js(, "position": [0, 1, 0])js" : "") +
                    R"js(, "active": )js" + (i <= 22 ? "false" : "true") + "},";
    children += R"js({"name": "SnowEffect", "active": false}, {"name": "PoisonEffect", "active": false})js";
    return R"js({"name": "Enemy", "tag": "Enemy", "components": [{"Turner": {}}, {"EnemyHealth": {}},
        {"Body": {"kinematic": true, "use_gravity": false}}, {"BoxCollider": {}}], "children": [)js" +
           children + "]}";
}

}  // namespace sg::testing
