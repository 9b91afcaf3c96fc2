#pragma once
// Items 0..n-1 prepared by several threads and used by the calling thread in order, with at most
// `window` items prepared and not yet used at any time (so memory stays bounded). An exception
// of either side stops the others and is rethrown to the caller.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tyxo::ix {

template <typename T, typename Prepare, typename Use>
void RunOrdered(std::size_t n, unsigned threads, std::size_t window, Prepare prepare, Use use) {
  std::vector<std::unique_ptr<T>> items(n);
  std::vector<char> ready(n, 0);
  std::mutex m;
  std::condition_variable cv;
  std::size_t next = 0, used = 0;
  bool stop = false;
  std::exception_ptr failure;
  auto work = [&] {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return stop || next >= n || next < used + window; });
        if (stop || next >= n) return;
        i = next++;
      }
      auto item = std::make_unique<T>();
      try {
        prepare(i, *item);
      } catch (...) {
        std::lock_guard lock(m);
        if (!failure) failure = std::current_exception();
        stop = true;
        cv.notify_all();
        return;
      }
      std::lock_guard lock(m);
      items[i] = std::move(item);
      ready[i] = 1;
      cv.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < std::max(1u, threads) && w < n; ++w) pool.emplace_back(work);
  auto finish = [&] {
    {
      std::lock_guard lock(m);
      stop = true;
      cv.notify_all();
    }
    for (auto& t : pool) t.join();
  };
  try {
    for (std::size_t i = 0; i < n; ++i) {
      std::unique_ptr<T> item;
      {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return ready[i] || failure; });
        if (!ready[i]) break;
        item = std::move(items[i]);
      }
      use(i, *item);
      item.reset();
      std::lock_guard lock(m);
      ++used;
      cv.notify_all();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tyxo::ix
