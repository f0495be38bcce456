#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "platform/executor.hpp"

namespace tavorin {

// A work queue that runs one task at a time, in order, on the executor's background threads.
// Tasks hold their owners weakly; a task already queued still runs when the queue goes away.
class SerialQueue {
 public:
  SerialQueue(Executor& executor, QualityOfService quality)
      : state_(std::make_shared<State>(executor, quality)) {}

  void async(Task task) {
    const std::shared_ptr<State> state = state_;
    {
      std::lock_guard lock(state->mutex);
      state->tasks.push_back(std::move(task));
      if (state->running) return;
      state->running = true;
    }
    state->executor.submit(state->quality, [state] { drain(*state); });
  }

 private:
  struct State {
    State(Executor& e, QualityOfService q) : executor(e), quality(q) {}
    Executor& executor;
    QualityOfService quality;
    std::mutex mutex;
    std::deque<Task> tasks;
    bool running = false;
  };

  static void drain(State& state) {
    for (;;) {
      Task task;
      {
        std::lock_guard lock(state.mutex);
        if (state.tasks.empty()) {
          state.running = false;
          return;
        }
        task = std::move(state.tasks.front());
        state.tasks.pop_front();
      }
      task();
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace tavorin
