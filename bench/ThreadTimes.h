#pragma once
// CPU time this process's threads have used, split by name: Mesa's software rasteriser runs its
// fragment work on threads named "llvmpipe-N", while the drawing thread shades the corners and
// sorts the triangles into tiles. Read from /proc (Linux); zero where there is none.
namespace sg::bench {

struct ThreadTimes {
    double rasteriser_ms = 0;  // the "llvmpipe-*" threads together
    double other_ms = 0;       // every other thread of the process
};

ThreadTimes thread_times();

}  // namespace sg::bench
