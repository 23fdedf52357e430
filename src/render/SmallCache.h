#pragma once

#include <array>
#include <optional>
#include <utility>

namespace vellumo {

// A cache of the few most recently used results, searched linearly. The renderer keeps one per kind of
// intermediate picture; the screen and an export at another scale then do not evict each other.
template <typename Key, typename Value, int Capacity = 2> class SmallCache {
public:
    // The value stored under `key`, or null. A hit becomes the most recent entry.
    Value *find(const Key &key)
    {
        std::pair<Key, Value> *entry = findBy([&](const Key &k) { return k == key; });
        return entry ? &entry->second : nullptr;
    }

    // The most recent entry whose key satisfies `match`, or null; it becomes the most recent entry. Its
    // key may be changed in place (the value brought up to date for another key).
    template <typename Match> std::pair<Key, Value> *findBy(const Match &match)
    {
        for (int i = 0; i < m_count; ++i) {
            if (match(m_entries[i]->first)) {
                touch(i);
                return &*m_entries[0];
            }
        }
        return nullptr;
    }

    Value &insert(Key key, Value value)
    {
        const int slot = m_count < Capacity ? m_count++ : Capacity - 1;
        m_entries[slot].emplace(std::move(key), std::move(value));
        touch(slot);
        return m_entries[0]->second;
    }

    // When the cache is full, removes the least recently used entry and gives its value back, so that
    // what it holds (a picture's pixels) can be reused for the entry about to be inserted.
    std::optional<Value> takeLeastRecent()
    {
        if (m_count < Capacity)
            return std::nullopt;
        std::optional<Value> value = std::move(m_entries[Capacity - 1]->second);
        m_entries[Capacity - 1].reset();
        --m_count;
        return value;
    }

    void clear()
    {
        for (auto &entry : m_entries)
            entry.reset();
        m_count = 0;
    }

private:
    void touch(int index)
    {
        for (int i = index; i > 0; --i)
            std::swap(m_entries[i], m_entries[i - 1]);
    }

    std::array<std::optional<std::pair<Key, Value>>, Capacity> m_entries;
    int m_count = 0;
};

} // namespace vellumo
