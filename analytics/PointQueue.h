#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <new>
#include <utility>

// A first-in-first-out queue that builds its items in place in blocks of kBlockSize raw
// slots: a push is one construction and, once per block, one allocation (std::deque
// allocates for every second point record); a queue that empties and fills again reuses
// its block. Not thread-safe.
template <typename T, int kBlockSize = 64> class TBlockQueue
{
public:
    TBlockQueue() = default;
    ~TBlockQueue() { clear(); }
    TBlockQueue(const TBlockQueue &) = delete;
    TBlockQueue &operator=(const TBlockQueue &) = delete;

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }

    // Constructs the newest item from args and returns it.
    template <typename... Args> T &emplace(Args &&...args)
    {
        if (m_blocks.empty() || m_tail == kBlockSize) {
            // Default-initialised: the raw slots are not cleared first.
            m_blocks.push_back(m_spare ? std::move(m_spare) : std::unique_ptr<Block>(new Block));
            m_tail = 0;
        }
        T *item = new (m_blocks.back()->slot(m_tail)) T(std::forward<Args>(args)...);
        ++m_tail;
        ++m_size;
        return *item;
    }

    // Moves the oldest item out; false when the queue is empty.
    bool pop(T &out)
    {
        if (m_size == 0)
            return false;
        T *item = m_blocks.front()->item(m_head++);
        out = std::move(*item);
        item->~T();
        if (--m_size == 0) {
            // Head and tail meet in the last block: start it over.
            m_head = m_tail = 0;
        } else if (m_head == kBlockSize) {
            m_spare = std::move(m_blocks.front());
            m_blocks.pop_front();
            m_head = 0;
        }
        return true;
    }

    void clear()
    {
        T dropped;
        while (pop(dropped)) {
        }
        m_blocks.clear();
        m_spare.reset();
    }

private:
    struct Block {
        alignas(T) unsigned char raw[sizeof(T) * kBlockSize];
        void *slot(int i) { return raw + sizeof(T) * std::size_t(i); }
        T *item(int i) { return std::launder(static_cast<T *>(slot(i))); }
    };
    std::deque<std::unique_ptr<Block>> m_blocks;
    std::unique_ptr<Block> m_spare; // the last block used up, for the next one needed
    int m_head = 0;                 // next item to pop, in the first block
    int m_tail = 0;                 // next free slot, in the last block
    std::size_t m_size = 0;
};
