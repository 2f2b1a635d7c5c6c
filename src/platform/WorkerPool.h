#pragma once
#include <cstddef>
#include <functional>

namespace tess {

// Threads that take numbered jobs for the calling thread, started the first time they are needed
// and kept, waiting on a condition, for the life of the process: the rasteriser's row bands and
// the texture scaler's slices start no thread per call. One batch at a time, given from one
// thread (the main thread); a job must not give a batch itself.
class WorkerPool {
  public:
    // Runs job(0) .. job(count - 1) on the workers and returns at once (after the previous batch
    // has finished). A job's exception is the job's to catch.
    static void Dispatch(int count, std::function<void(int)> job);
    // Waits until every job of the last batch has returned.
    static void Wait();
    // Workers started so far.
    static size_t Size();
};

} // namespace tess
