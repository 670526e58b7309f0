#include "web/WebRun.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <memory>

#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "engine/store/SqliteStore.h"
#include "game_registry.h"
#include "render/GlRenderer.h"
#include "web/OpenAlAudio.h"
#include "web/TestHooks.h"
#include "web/WebApplication.h"
#include "web/WebInput.h"

namespace sg::web {

namespace {

constexpr const char* kCanvas = "#canvas";
// The frame time handed to the engine: the real time since the last frame, at most a tenth of a
// second (a stalled tab does not become one long jump in the game).
constexpr double kLongestFrame = 0.1;

// Tells the page the game cannot run, in a line the player sees and the console keeps.
void say_failure(const std::string& message) {
    EM_ASM({ Module['spireguardFailed'](UTF8ToString($0)); }, message.c_str());
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE make_context() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // the page behind never shows through
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) throw std::runtime_error("this browser gives the page no WebGL2 to draw with");
    emscripten_webgl_make_context_current(context);
    return context;
}

class WebRun {
public:
    explicit WebRun(bool save_owner)
        : save_owner_(save_owner), audio_(std::cout), context_(make_context()) {
        EngineOptions options;
        options.assets = "/assets";
        options.store_path = "/save/save.sqlite";
        options.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
        options.messages = &std::cout;  // the store's and the ad services' lines are no errors
        options.audio = &audio_;
        options.application = &application_;
        engine_ = std::make_unique<Engine>(options, register_game_components);
        store_ = dynamic_cast<SqliteStore*>(&engine_->store());
        synced_transactions_ = store_ ? store_->transactions() : 0;
        renderer_ = std::make_unique<render::GlRenderer>(std::cout);
        input_ = std::make_unique<WebInput>(kCanvas, engine_->world().input());
        emscripten_set_visibilitychange_callback(this, EM_FALSE, on_visibility);
        EmscriptenVisibilityChangeEvent visibility;
        if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = visibility.hidden;
        fit_canvas();
        engine_->start(0);
        set_hooks(engine_.get(), &size_);
    }

    void frame() {
        if (hidden_) {
            // out of sight: no frames, and the next one counts from when the tab is back
            last_frame_ = 0;
            return;
        }
        const double now = emscripten_get_now();
        const double delta = last_frame_ > 0 ? std::min((now - last_frame_) / 1000.0, kLongestFrame) : 1.0 / 60.0;
        interval_sum_ += last_frame_ > 0 ? now - last_frame_ : 1000.0 / 60.0;
        last_frame_ = now;
        fit_canvas();
        audio_.advance(delta);
        input_->mapper().before_frame(engine_->world().input(), static_cast<float>(delta));
        engine_->frame(static_cast<float>(delta));
        if (engine_->world().quit_requested() || application_.quit_asked()) {
            emscripten_cancel_main_loop();
            EM_ASM({ Module['spireguardQuit'](); });
            return;
        }
        renderer_->render(engine_->world(), vec2(static_cast<float>(size_.pixel_width), static_cast<float>(size_.pixel_height)),
                          input_->mapper().hover());
        after_drawing(now);
        flush_save();
    }

private:
    static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
        auto& self = *static_cast<WebRun*>(data);
        self.hidden_ = event->hidden;
        self.audio_.set_paused(event->hidden);
        return EM_FALSE;
    }

    // The canvas's drawn size follows its size on the page at the capped pixel ratio.
    void fit_canvas() {
        double css_width = 0, css_height = 0;
        emscripten_get_element_css_size(kCanvas, &css_width, &css_height);
        const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostPixelRatio);
        const int width = std::max(1, static_cast<int>(std::lround(css_width * ratio)));
        const int height = std::max(1, static_cast<int>(std::lround(css_height * ratio)));
        const int css_w = std::max(1, static_cast<int>(std::lround(css_width)));
        const int css_h = std::max(1, static_cast<int>(std::lround(css_height)));
        if (width == size_.pixel_width && height == size_.pixel_height && css_w == size_.width && css_h == size_.height) {
            if (frames_ % 30 == 0) fit_safe_area();
            return;
        }
        size_ = {css_w, css_h, width, height};
        emscripten_set_canvas_element_size(kCanvas, width, height);
        input_->set_size(size_);
        engine_->world().set_screen_size(vec2(static_cast<float>(width), static_cast<float>(height)));
        fit_safe_area();
    }

    // The canvas's controls keep clear of the screen's notch and rounded corners. A turned phone has
    // its notch on the other side, so they are read with every new size, and twice a second besides
    // for a browser that moves them without one (showing or hiding its own bars).
    void fit_safe_area() {
        const float to_pixels = static_cast<float>(size_.pixel_width) / static_cast<float>(size_.width);
        engine_->world().set_safe_area(safe_insets() * to_pixels);
    }

    // The screen's notch and rounded corners in CSS pixels (left, bottom, right, top), as the page's
    // #safe element measures them; zero on a screen without.
    static vec4 safe_insets() {
        float insets[4] = {0, 0, 0, 0};
        EM_ASM(
            {
                const safe = document.getElementById('safe');
                if (!safe) return;
                const style = getComputedStyle(safe);
                // (one side a line: a bare comma would split the macro's code)
                HEAPF32[($0 >> 2) + 0] = parseFloat(style.paddingLeft) || 0;
                HEAPF32[($0 >> 2) + 1] = parseFloat(style.paddingBottom) || 0;
                HEAPF32[($0 >> 2) + 2] = parseFloat(style.paddingRight) || 0;
                HEAPF32[($0 >> 2) + 3] = parseFloat(style.paddingTop) || 0;
            },
            insets);
        return vec4(insets[0], insets[1], insets[2], insets[3]);
    }

    // The save reaches the browser's storage after every frame in which the store wrote; a tab
    // that does not hold the save never writes it.
    void flush_save() {
        if (!store_ || !save_owner_ || store_->transactions() == synced_transactions_) return;
        synced_transactions_ = store_->transactions();
        EM_ASM({
            const sync = Module['spireguardSync'];
            const run = function() {
                sync.busy = true;
                FS.syncfs(false, function(error) {
                    sync.busy = false;
                    sync.done++;
                    if (error) console.warn('spireguard: the progress cannot be written to the browser storage (' + error + ')');
                    if (sync.again) {
                        sync.again = false;
                        run();
                    }
                });
            };
            sync.asked++;
            if (sync.busy) sync.again = true;
            else run();
        });
    }

    void after_drawing(double now) {
        ++frames_;
        if (frames_ == 1) EM_ASM({ Module['spireguardStats'].firstFrameMs = performance.now(); });
        // what a frame costs the page (the engine's step and the drawing calls, not the wait), and
        // how far apart the frames come
        cost_sum_ += emscripten_get_now() - now;
        if (frames_ % 60 == 0) {
            EM_ASM({ const s = Module['spireguardStats']; s.frames = $0; s.meanFrameMs = $1; s.meanIntervalMs = $2; },
                   frames_, cost_sum_ / 60.0, interval_sum_ / 60.0);
            cost_sum_ = 0;
            interval_sum_ = 0;
        }
        take_probe_if_asked(size_);
    }

    bool save_owner_;
    WebApplication application_;
    OpenAlAudio audio_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    std::unique_ptr<Engine> engine_;
    SqliteStore* store_ = nullptr;
    std::size_t synced_transactions_ = 0;
    std::unique_ptr<render::GlRenderer> renderer_;
    std::unique_ptr<WebInput> input_;
    frontend::WindowSize size_{0, 0, 0, 0};
    bool hidden_ = false;
    double last_frame_ = 0;
    unsigned frames_ = 0;
    double cost_sum_ = 0;
    double interval_sum_ = 0;
};

WebRun* the_run = nullptr;

void run_frame() { the_run->frame(); }

}  // namespace

void start_game(bool save_owner) {
    try {
        the_run = new WebRun(save_owner);  // lives as long as the page
    } catch (const SceneError& broken) {
        say_failure(broken.what());
        return;
    } catch (const std::exception& failure) {
        say_failure(failure.what());
        return;
    }
    if (!save_owner)
        EM_ASM({ Module['spireguardReadOnly'](); });
    emscripten_set_main_loop(run_frame, 0, false);
}

}  // namespace sg::web
