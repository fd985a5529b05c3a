#include "images/model/parallelrows.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace ImageWork {

namespace {

// A pool of its own, so a picture decoding on the global pool never delays a filter.
QThreadPool& pool() {
    static QThreadPool* p = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        created->setExpiryTimeout(30000);
        return created;
    }();
    return *p;
}

constexpr qint64 kInlineBelow = 256 * 1024;

} // namespace

void forRowRanges(int rows, qint64 costPerRow, const std::function<void(int, int)>& fn) {
    if (rows <= 0)
        return;
    const int cores = std::max(1, QThread::idealThreadCount());
    if (cores == 1 || rows == 1 || qint64(rows) * costPerRow < kInlineBelow) {
        fn(0, rows);
        return;
    }
    // Small chunks taken from a shared counter: when another program holds one core, the other
    // thread simply takes more of them instead of everyone waiting for the slow half.
    const int chunks = std::min(rows, cores * 8);
    const int step = (rows + chunks - 1) / chunks;
    std::atomic<int> next{0};
    const auto work = [&] {
        for (;;) {
            const int first = next.fetch_add(step);
            if (first >= rows)
                return;
            fn(first, std::min(rows, first + step));
        }
    };
    QSemaphore done;
    const int helpers = std::min(cores, chunks) - 1;
    for (int i = 0; i < helpers; ++i) {
        pool().start([&work, &done] {
            work();
            done.release();
        });
    }
    work();
    done.acquire(helpers);
}

QImage newImage(int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    const qint64 stride = qint64(width) * 4;
    const qint64 bytes = stride * height;
#ifdef Q_OS_LINUX
    constexpr qint64 kHuge = 2 * 1024 * 1024;
    if (bytes >= 4 * kHuge && bytes < (qint64(1) << 40)) {
        // Over-allocate by one huge page so the pixels can start on a huge-page boundary.
        const size_t mapped = size_t(bytes + kHuge);
        void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED) {
            const quintptr aligned = (quintptr(base) + kHuge - 1) & ~quintptr(kHuge - 1);
            madvise(reinterpret_cast<void*>(aligned), size_t(bytes), MADV_HUGEPAGE);
            struct Mapping {
                void* base;
                size_t size;
            };
            auto* mapping = new Mapping{base, mapped};
            return QImage(
                reinterpret_cast<uchar*>(aligned), width, height, stride, QImage::Format_RGB32,
                [](void* info) {
                    auto* m = static_cast<Mapping*>(info);
                    munmap(m->base, m->size);
                    delete m;
                },
                mapping);
        }
    }
#endif
    return QImage(width, height, QImage::Format_RGB32);
}

} // namespace ImageWork
