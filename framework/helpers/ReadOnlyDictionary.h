/*
 * Wraps a map by address and forwards reads to it, so nothing is copied until a caller asks for
 * keys, values or pairs. The changing methods exist only to throw, all through one private
 * function.
 */
#pragma once
// A read-only view of a dictionary that stays live: reads pass through to the wrapped
// dictionary (changes made to it directly are visible), every mutator fails with a
// NotSupportedError "This dictionary is read-only" and changes nothing.

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <typename TKey, typename TValue, typename Map = std::unordered_map<TKey, TValue>>
class ReadOnlyDictionary {
public:
    // Keeps only the address: the wrapped map must outlive this view, and a temporary must not be
    // passed.
    explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(&dictionary) {}

    bool ContainsKey(const TKey& key) const { return _dictionary->find(key) != _dictionary->end(); }
    // Copies the value out; when the key is missing, value keeps what it held before.
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = _dictionary->find(key);
        if (it == _dictionary->end()) return false;
        value = it->second;
        return true;
    }
    // Throws std::out_of_range for a missing key.
    const TValue& operator[](const TKey& key) const { return _dictionary->at(key); }
    // Follows the map's own iteration order, so Keys and Values line up index by index as long as
    // the map is not changed between the two calls.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (const auto& [k, v] : *_dictionary) keys.push_back(k);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& [k, v] : *_dictionary) values.push_back(v);
        return values;
    }
    bool Contains(const std::pair<TKey, TValue>& item) const {
        auto it = _dictionary->find(item.first);
        return it != _dictionary->end() && it->second == item.second;
    }
    // Appends to the array and keeps what is already in it.
    void CopyTo(std::vector<std::pair<TKey, TValue>>& array) const {
        for (const auto& [k, v] : *_dictionary) array.emplace_back(k, v);
    }
    std::size_t Count() const { return _dictionary->size(); }
    bool IsReadOnly() const { return true; }
    // Iterators are the wrapped map's own, so changes made to that map invalidate them by its
    // usual rules.
    auto begin() const { return _dictionary->begin(); }
    auto end() const { return _dictionary->end(); }

    [[noreturn]] void Add(const TKey&, const TValue&) { Refuse(); }
    [[noreturn]] void Add(const std::pair<TKey, TValue>&) { Refuse(); }
    [[noreturn]] void Set(const TKey&, const TValue&) { Refuse(); }
    [[noreturn]] bool Remove(const TKey&) { Refuse(); }
    [[noreturn]] bool Remove(const std::pair<TKey, TValue>&) { Refuse(); }
    [[noreturn]] void Clear() { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw NotSupportedError("This dictionary is read-only"); }

    const Map* _dictionary;
};

}  // namespace game
