/*
 * Jobs pass from submit() through one locked queue to worker threads that sleep until there is
 * work or a stop, and run each job with the lock released.
 */
#include "server/worker_pool.h"

namespace vandrel {

WorkerPool::WorkerPool(int threads, size_t queueLimit) : queueLimit_(queueLimit) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { work(i); });
}

bool WorkerPool::submit(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_ || queue_.size() >= queueLimit_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

size_t WorkerPool::queued() {
    std::lock_guard<std::mutex> hold(lock_);
    return queue_.size();
}

void WorkerPool::stop() {
    std::deque<Job> refused;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
        // Emptying the queue under the lock keeps workers from taking a job that is about to be
        // refused. The refusals run after the lock is released, so a refused job may call submit()
        // or queued() without deadlock.
        refused.swap(queue_);
    }
    wake_.notify_all();
    for (Job& job : refused) job(-1);
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void WorkerPool::work(int worker) {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job(worker);
    }
}

}  // namespace vandrel
