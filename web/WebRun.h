#pragma once
// The game in a browser tab: the engine steps real time on the page's animation frames (at most a
// tenth of a second a frame), the scene is drawn into the canvas through WebGL2 after each frame,
// the canvas follows the page's size at the device's pixel ratio (capped), a hidden tab pauses the
// game and its sound, and the save reaches the browser's storage after each frame that wrote it.
namespace sg::web {

// The device pixel ratio is honoured up to this: a phone's 3x screen drawn at 2x looks as sharp
// from arm's length and costs half the pixels, which keeps the frames at 60 a second.
inline constexpr double kMostPixelRatio = 2.0;

// `save_owner`: this tab holds the save. Another tab reads the same progress but keeps what it
// changes to itself, so two tabs never write over each other.
void start_game(bool save_owner);

}  // namespace sg::web
