// The threads that run the service work away from the network threads, fed by a bounded
// queue: when it is full a job is refused at once instead of the queue growing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vandrel {

class WorkerPool {
public:
    // worker: the index (0 to threads - 1) of the thread running the job, so that each thread
    // can keep a database connection of its own; -1 when the job is refused at stop().
    using Job = std::function<void(int worker)>;

    WorkerPool(int threads, size_t queueLimit);
    ~WorkerPool() { stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False, and the job is dropped, when the queue is full or the pool is stopping.
    bool submit(Job job);
    // Jobs waiting for a thread just now.
    size_t queued();
    // Waits for the jobs already running; those still queued are called with -1 here.
    void stop();

private:
    void work(int worker);

    const size_t queueLimit_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vandrel
