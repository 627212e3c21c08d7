#include "engine/art/Art.h"

#include "engine/art/SoundCatalogue.h"
#include "engine/art/SpriteCatalogue.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <system_error>
#include <thread>

namespace engine {

namespace {

constexpr int kPageWidth = 2048;
constexpr int kPageMaxHeight = 2048;
constexpr int kPadding = 2;  // around every sprite, filled with its edge pixels

struct State {
    std::mutex mutex;
    bool spritesReady = false;
    std::map<std::string, SpritePtr, std::less<>> sprites;
    std::vector<std::shared_ptr<const Texture>> textures;
    SpritePtr placeholder;
    std::set<std::string, std::less<>> warnedSprites;
    std::map<std::string, AudioClipPtr, std::less<>> sounds;
    std::set<std::string, std::less<>> warnedSounds;
};

State& S() {
    static State state;
    return state;
}

// Copies a finished sprite into a page and repeats its edge pixels into the padding, so that
// filtering at the rim of a stretched sprite never reads a neighbour.
void Blit(const Texture& src, Texture& page, int px, int py) {
    int w = src.Width(), h = src.Height();
    for (int y = -kPadding; y < h + kPadding; ++y) {
        int ty = py + y;
        if (ty < 0 || ty >= page.Height()) continue;
        int sy = std::clamp(y, 0, h - 1);
        for (int x = -kPadding; x < w + kPadding; ++x) {
            int tx = px + x;
            if (tx < 0 || tx >= page.Width()) continue;
            page.At(tx, ty) = src.At(std::clamp(x, 0, w - 1), sy);
        }
    }
}

// The top edge of what is packed on a page so far, as runs of columns; a sprite goes where the
// runs under it are lowest, so short sprites fill in beside tall ones instead of leaving gaps.
class Skyline {
public:
    Skyline(int width, int height) : width_(width), height_(height), runs_{{0, 0}} {}

    int Width() const { return width_; }
    int Used() const { return used_; }

    bool Find(int w, int h, int& outX, int& outY) const {
        int bestY = height_ + 1, bestX = 0;
        for (size_t i = 0; i < runs_.size(); ++i) {
            int x = runs_[i].x;
            if (x + w > width_) break;
            int y = 0;
            for (size_t j = i; j < runs_.size() && runs_[j].x < x + w; ++j) y = std::max(y, runs_[j].y);
            if (y + h <= height_ && y < bestY) {
                bestY = y;
                bestX = x;
            }
        }
        if (bestY > height_) return false;
        outX = bestX;
        outY = bestY;
        return true;
    }

    void Place(int x, int y, int w, int h) {
        int end = x + w;
        // The height of the run the right edge lands in, to carry on after the new run.
        int after = 0;
        for (const auto& r : runs_)
            if (r.x <= end) after = r.y;
        std::vector<Run> next;
        for (const auto& r : runs_)
            if (r.x < x) next.push_back(r);
        next.push_back({x, y + h});
        bool endCovered = false;
        for (const auto& r : runs_) {
            if (r.x == end) endCovered = true;
            if (r.x >= end) next.push_back(r);
        }
        if (!endCovered && end < width_) {
            auto at = std::find_if(next.begin(), next.end(), [end](const Run& r) { return r.x > end; });
            next.insert(at, Run{end, after});
        }
        // Neighbouring runs at the same height are one run.
        runs_.clear();
        for (const auto& r : next)
            if (runs_.empty() || runs_.back().y != r.y) runs_.push_back(r);
        used_ = std::max(used_, y + h);
    }

private:
    struct Run {
        int x, y;  // from x to the next run's x, packed down to y
    };
    int width_, height_, used_ = 0;
    std::vector<Run> runs_;
};

std::shared_ptr<engine::Sprite> MakeSprite(const art::SpriteRecipe& recipe, std::shared_ptr<Texture> texture, Rect rect) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = recipe.pivot;
    sprite->pixelsPerUnit = recipe.pixelsPerUnit;
    sprite->borderLeft = recipe.borderLeft;
    sprite->borderBottom = recipe.borderBottom;
    sprite->borderRight = recipe.borderRight;
    sprite->borderTop = recipe.borderTop;
    sprite->name = recipe.name;
    return sprite;
}

void BuildSprites(State& st) {
    auto started = std::chrono::steady_clock::now();
    const auto& catalogue = art::SpriteCatalogue();

    // Pack the atlas sprites, tallest first, each as high up a page as it fits.
    std::vector<size_t> order(catalogue.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return catalogue[a].height > catalogue[b].height; });
    struct Place {
        int page = -1, x = 0, y = 0;
    };
    std::vector<Place> places(catalogue.size());
    std::vector<Skyline> skylines;
    for (size_t i : order) {
        const auto& recipe = catalogue[i];
        if (recipe.ownTexture) continue;
        int w = recipe.width + 2 * kPadding, h = recipe.height + 2 * kPadding;
        int page = -1, x = 0, y = 0;
        for (size_t p = 0; p < skylines.size() && page < 0; ++p)
            if (skylines[p].Find(w, h, x, y)) page = int(p);
        if (page < 0) {
            // A sprite larger than a page gets a page of its own size.
            skylines.emplace_back(std::max(kPageWidth, w), std::max(kPageMaxHeight, h));
            page = int(skylines.size()) - 1;
            skylines.back().Find(w, h, x, y);
        }
        skylines[size_t(page)].Place(x, y, w, h);
        places[i] = {page, x + kPadding, y + kPadding};
    }
    std::vector<int> pageHeights;
    for (const auto& sky : skylines) pageHeights.push_back(sky.Used());
    std::vector<std::shared_ptr<Texture>> pages;
    for (size_t p = 0; p < pageHeights.size(); ++p) {
        auto t = std::make_shared<Texture>(skylines[p].Width(), std::max(pageHeights[p], 1));
        t->name = "art_atlas_" + std::to_string(p);
        pages.push_back(std::move(t));
    }

    // Paint every sprite on its own, straight into its place on its page (so no sprite is held
    // twice). Sprites share nothing while they are painted, so a few worker threads split the
    // list; they are joined before anything is published. The largest go first: a big
    // background picked up last would leave every other worker idle behind it.
    std::vector<std::unique_ptr<Texture>> painted(catalogue.size());
    std::vector<size_t> paintOrder(catalogue.size());
    std::iota(paintOrder.begin(), paintOrder.end(), size_t(0));
    std::stable_sort(paintOrder.begin(), paintOrder.end(), [&](size_t a, size_t b) {
        return catalogue[a].width * catalogue[a].height > catalogue[b].width * catalogue[b].height;
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < paintOrder.size(); k = next++) {
            size_t i = paintOrder[k];
            const auto& recipe = catalogue[i];
            art::Canvas canvas(recipe.width, recipe.height);
            recipe.draw(canvas);
            auto t = std::make_unique<Texture>(recipe.width, recipe.height);
            canvas.CopyTo(*t, 0, 0);
            if (recipe.ownTexture) {
                t->Premultiply();
                painted[i] = std::move(t);
            }
            else
                Blit(*t, *pages[size_t(places[i].page)], places[i].x, places[i].y);  // disjoint slots
        }
    };
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned w = 1; w < workers; ++w) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error& e) {
            Log::Warning("Art: painting with {} threads ({})", threads.size() + 1, e.what());
            break;
        }
    }
    work();
    for (auto& t : threads) t.join();

    std::vector<std::shared_ptr<const Texture>> own;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const auto& recipe = catalogue[i];
        std::shared_ptr<Texture> texture;
        Rect rect;
        if (recipe.ownTexture) {
            texture = std::make_shared<Texture>(std::move(*painted[i]));
            texture->name = recipe.name;
            rect = {0, 0, float(recipe.width), float(recipe.height)};
            own.push_back(texture);
        } else {
            texture = pages[size_t(places[i].page)];
            rect = {float(places[i].x), float(places[i].y), float(recipe.width), float(recipe.height)};
        }
        if (st.sprites.count(recipe.name) != 0) Log::Error("Art: sprite name {} is drawn twice; the first is kept", recipe.name);
        else st.sprites.emplace(recipe.name, MakeSprite(recipe, std::move(texture), rect));
    }
    // Held premultiplied, the way the rasterizer reads them, so that it draws them in place
    // instead of keeping a second copy of every page.
    for (auto& p : pages) {
        p->Premultiply();
        st.textures.push_back(p);
    }
    for (auto& t : own) st.textures.push_back(t);

    art::SpriteRecipe placeholderRecipe;
    placeholderRecipe.name = "placeholder";
    placeholderRecipe.width = placeholderRecipe.height = 64;
    art::Canvas canvas(64, 64);
    art::DrawPlaceholder(canvas);
    auto texture = std::make_shared<Texture>(64, 64);
    texture->name = "placeholder";
    canvas.CopyTo(*texture, 0, 0);
    texture->Premultiply();
    st.textures.push_back(texture);
    st.placeholder = MakeSprite(placeholderRecipe, texture, {0, 0, 64, 64});

    st.spritesReady = true;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Info("Art: painted {} sprites on {} atlas pages in {:.0f} ms", catalogue.size(), pages.size(), ms);
}

void EnsureSprites(State& st) {
    if (!st.spritesReady) BuildSprites(st);
}

}  // namespace

void Art::Init() {
    auto& st = S();
    std::lock_guard lock(st.mutex);
    EnsureSprites(st);
}

SpritePtr Art::Sprite(std::string_view name) {
    auto& st = S();
    std::lock_guard lock(st.mutex);
    EnsureSprites(st);
    auto it = st.sprites.find(name);
    if (it != st.sprites.end()) return it->second;
    if (st.warnedSprites.insert(std::string(name)).second)
        Log::Warning("Art: no sprite named \"{}\"; showing the placeholder", name);
    return st.placeholder;
}

bool Art::HasSprite(std::string_view name) {
    for (const auto& recipe : art::SpriteCatalogue())
        if (recipe.name == name) return true;
    return false;
}

SpritePtr Art::Placeholder() {
    auto& st = S();
    std::lock_guard lock(st.mutex);
    EnsureSprites(st);
    return st.placeholder;
}

const std::vector<std::string>& Art::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& recipe : art::SpriteCatalogue()) out.push_back(recipe.name);
        return out;
    }();
    return names;
}

std::string Art::BallColourName(int colourId) {
    const auto& names = art::BallColourNames();
    if (colourId < 0 || colourId >= int(names.size())) return {};
    return names[size_t(colourId)];
}

AudioClipPtr Art::Sound(std::string_view name) {
    auto& st = S();
    std::lock_guard lock(st.mutex);
    auto it = st.sounds.find(name);
    if (it != st.sounds.end()) return it->second;
    std::string canonical = art::CanonicalSoundName(name);
    if (canonical.empty()) {
        if (st.warnedSounds.insert(std::string(name)).second) Log::Warning("Art: no sound named \"{}\"", name);
        return nullptr;
    }
    AudioClipPtr clip;
    if (auto c = st.sounds.find(canonical); c != st.sounds.end()) {
        clip = c->second;
    } else {
        auto started = std::chrono::steady_clock::now();
        clip = art::SynthesiseSound(canonical);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (ms > 20) Log::Info("Art: synthesised sound {} ({:.1f} s) in {:.0f} ms", canonical, clip ? clip->Length() : 0.0, ms);
        st.sounds.emplace(canonical, clip);
    }
    st.sounds.emplace(std::string(name), clip);
    return clip;
}

bool Art::HasSound(std::string_view name) { return !art::CanonicalSoundName(name).empty(); }

const std::vector<std::string>& Art::SoundNames() { return art::SoundCatalogueNames(); }

const std::vector<std::string>& Art::MusicNames() { return art::MusicCatalogueNames(); }

std::vector<std::shared_ptr<const Texture>> Art::Textures() {
    auto& st = S();
    std::lock_guard lock(st.mutex);
    EnsureSprites(st);
    return st.textures;
}

void Art::Reset() {
    auto& st = S();
    std::lock_guard lock(st.mutex);
    st.spritesReady = false;
    st.sprites.clear();
    st.textures.clear();
    st.placeholder.reset();
    st.warnedSprites.clear();
    st.sounds.clear();
    st.warnedSounds.clear();
}

}  // namespace engine
