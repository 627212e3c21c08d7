/*
 * Searches an object's descendants by name with two recursive walks, one stopping at the first
 * match and one collecting every match. The public searches differ only in the name test they hand
 * to those walks: exact, prefix or substring, with or without case. The start object itself is
 * never tested, and destroyed children are skipped along with everything below them. The remaining
 * functions look at a single level of children.
 */
#include "framework/helpers/TranformExtensions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace game {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes above 127 can be as plain char. Letters are lowered byte by byte.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

using Match = std::function<bool(const std::string&)>;

// Tests a child, then its whole subtree, before the next sibling. With children A and B, a match
// deep under A therefore wins over B itself.
engine::GameObject* FindFirst(const engine::GameObject* parent, const Match& match) {
    if (!parent) return nullptr;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        engine::GameObject* child = parent->Child(i);
        if (!child || child->IsDestroyed()) continue;
        if (match(child->Name())) return child;
        if (engine::GameObject* found = FindFirst(child, match)) return found;
    }
    return nullptr;
}

// Visits in the same order as FindFirst but goes on below a match too, so a matching parent and
// its matching child are both collected, parent first.
void FindAll(const engine::GameObject* parent, const Match& match, std::vector<engine::GameObject*>& out) {
    if (!parent) return;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        engine::GameObject* child = parent->Child(i);
        if (!child || child->IsDestroyed()) continue;
        if (match(child->Name())) out.push_back(child);
        FindAll(child, match, out);
    }
}

Match StartsWith(std::string_view prefix, bool ignoreCase) {
    // The returned test owns its copy of the prefix, so it may outlive the view passed in. The
    // prefix is lowered once here, the names at each test.
    std::string p = ignoreCase ? Lower(prefix) : std::string(prefix);
    return [p, ignoreCase](const std::string& name) {
        const std::string n = ignoreCase ? Lower(name) : name;
        // Searching backwards from position 0 can only match at the very start, so the rest of a
        // long name is not scanned. An empty prefix matches every name.
        return n.rfind(p, 0) == 0;
    };
}

}  // namespace

engine::GameObject* TranformExtensions::FindDeepChild(const engine::GameObject* parent, std::string_view name) {
    const std::string n(name);
    return FindFirst(parent, [&](const std::string& s) { return s == n; });
}

engine::GameObject* TranformExtensions::FindDeepChildToLower(const engine::GameObject* parent, std::string_view name) {
    // Lowered once, outside the test, since the test runs for each object visited.
    const std::string n = Lower(name);
    return FindFirst(parent, [&](const std::string& s) { return Lower(s) == n; });
}

engine::GameObject* TranformExtensions::FindDeepChildWithStartName(const engine::GameObject* parent,
                                                                   std::string_view prefix) {
    return FindFirst(parent, StartsWith(prefix, false));
}

engine::GameObject* TranformExtensions::FindDeepChildWithStartNameToLower(const engine::GameObject* parent,
                                                                          std::string_view prefix) {
    return FindFirst(parent, StartsWith(prefix, true));
}

std::vector<engine::GameObject*> TranformExtensions::FindDeepChildsWithStartName(const engine::GameObject* parent,
                                                                                 std::string_view prefix) {
    std::vector<engine::GameObject*> out;
    FindAll(parent, StartsWith(prefix, false), out);
    return out;
}

std::vector<engine::GameObject*> TranformExtensions::FindDeepChildsWithStartNameToLower(
    const engine::GameObject* parent, std::string_view prefix) {
    std::vector<engine::GameObject*> out;
    FindAll(parent, StartsWith(prefix, true), out);
    return out;
}

engine::GameObject* TranformExtensions::FindDeepChildWithContainName(const engine::GameObject* parent,
                                                                     std::string_view text) {
    // Ignores case, and an empty text is contained in any name, so it finds the first live child.
    const std::string t = Lower(text);
    return FindFirst(parent, [&](const std::string& s) { return Lower(s).find(t) != std::string::npos; });
}

std::vector<engine::GameObject*> TranformExtensions::FindChildsSameDeep(const engine::GameObject* parent,
                                                                        std::string_view startName,
                                                                        bool includeInactive) {
    std::vector<engine::GameObject*> out;
    engine::GameObject* first = FindDeepChildWithStartName(parent, startName);
    // The first match fixes the level: its parent may lie well below the start object, and matches
    // at other depths or under other parents are left out.
    if (!first || !first->Parent()) return out;
    const auto match = StartsWith(startName, false);
    const engine::GameObject* level = first->Parent();
    for (std::size_t i = 0; i < level->ChildCount(); ++i) {
        engine::GameObject* sibling = level->Child(i);
        if (!sibling || sibling->IsDestroyed() || !match(sibling->Name())) continue;
        if (includeInactive && !sibling->ActiveSelf()) continue;
        out.push_back(sibling);
    }
    return out;
}

int TranformExtensions::GetChildCount(const engine::GameObject* parent, bool includeInactive) {
    if (!parent) return 0;
    int count = 0;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        const engine::GameObject* child = parent->Child(i);
        // Destroyed children may still be in the list, so this can be lower than ChildCount().
        if (child && !child->IsDestroyed() && (includeInactive || child->ActiveSelf())) ++count;
    }
    return count;
}

void TranformExtensions::SetActiveChilds(engine::GameObject* parent, bool value) {
    if (!parent) return;
    // Sets the direct children only; deeper objects keep their own flag.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (engine::GameObject* child = parent->Child(i)) child->SetActive(value);
}

}  // namespace game
