/*
 * Animates values, paths and timed sequences over frame time. A factory wraps getters and setters
 * in a core and hands it to one manager, which queues it and moves its position with Goto on each
 * update. Goto reads start values once the delay has passed, renders the loop and progress, then
 * fires callbacks, testing for a kill between them. A sequence is itself a core that owns children
 * and drives them through the same Goto, so the manager drops nested tweens from its list.
 * Finished tweens are killed, and a sweep after the update releases their callbacks.
 */
#include "engine/tween/Tween.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace detail {

namespace {
// Length of an endless tween, and the position CompleteCore asks for; Goto clamps it to the real
// end.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Calling an empty std::function throws, so unset callbacks are skipped here.
void Fire(const std::function<void()>& fn) {
    if (fn) fn();
}
}  // namespace

// The state every tween and sequence shares. Positions are seconds from the moment the tween
// was first played, the delay included; a loop's progress `t` runs 0..1.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // Settings.
    double duration = 0;
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::kDefaultOvershoot;
    bool unscaled = false;
    // While this is set and the tween has not started, duration holds a speed in units per second;
    // Startup turns it into seconds.
    bool speedBased = false;
    bool relative = false;
    std::string stringId;
    bool hasStringId = false;
    int intId = 0;
    bool hasIntId = false;
    // Compared as a key by the bulk calls, not dereferenced.
    const void* target = nullptr;
    // Objects the tween depends on. Once one is gone, the tween is killed without callbacks before
    // it renders again.
    std::vector<Handle<Object>> links;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::function<void(int)> onWaypoint;

    // State.
    bool playing = true;
    // Set when the delay has passed and Startup runs. Rewind leaves it set, so start values are
    // read once.
    bool started = false;
    // Lets the first Goto render even when its position equals pos, as with a tween of zero length
    // at 0.
    bool rendered = false;
    bool complete = false;
    // Final: nothing clears it, and Goto, Rewind and the handle controls do nothing afterwards.
    bool killed = false;
    bool nested = false;  // owned by a sequence
    double pos = 0;
    int completedLoops = 0;

    // Guards the static_casts to SequenceCore, so no other class may return true.
    virtual bool IsSequence() const { return false; }
    virtual bool SupportsFrom() const { return false; }
    // Reads the start value now, puts the target at the from value and swaps the ends.
    virtual void ApplyFrom() {}

    bool LinksAlive() const {
        for (auto& l : links)
            if (!l) return false;
        return true;
    }

    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5 seconds. For
    // a speed-based tween the result is in seconds only after Startup.
    double FullDuration() const {
        if (loops < 0) return kInfinity;
        return delay + duration * loops;
    }

    // Moves to position p (clamped to the tween's span), running callbacks unless silent.
    void Goto(double p, bool silent) {
        if (killed) return;
        if (p < 0) p = 0;
        if (!started) {
            // Inside the delay only the position is kept. Nothing is read, shown or fired, so the
            // getter sees the target as it is when the delay ends.
            if (p < delay) {
                pos = p;
                return;
            }
            started = true;
            Startup();
            // Checked after Startup because a speed-based tween gets its length there, and zero
            // distance gives zero seconds.
            if (loops < 0 && duration <= 0) {
                Log::Warning("an endless tween needs a duration above zero; it plays once");
                loops = 1;
            }
            if (!silent) Fire(onStart);
            if (killed) return;
        }
        // FullDuration has to be read after Startup, which may have changed duration.
        p = std::min(p, FullDuration());
        // A repeated position returns without rendering. A sequence relies on this: it calls Goto
        // on finished children at each stop, and they must not overwrite what a later tween does
        // to the same value.
        if (rendered && p == pos) return;

        // With duration 2 and 3 loops, local 5 gives loop 2, 1 second in, t 0.5 and two loops
        // done. An inner boundary belongs to the next loop, so local 4 is loop 2 at 0; only the
        // final end, local 6, stays in its loop at t 1.
        double local = std::max(0.0, p - delay);
        int loop = 0;
        double inLoop = 0;  // seconds into the loop
        bool finished = false;
        int done = 0;
        if (duration <= 0) {
            finished = true;
            loop = std::max(loops, 1) - 1;
            done = std::max(loops, 1);
        } else if (loops > 0 && local >= duration * loops) {
            finished = true;
            loop = loops - 1;
            inLoop = duration;
            done = loops;
        } else {
            loop = int(std::floor(local / duration));
            inLoop = std::clamp(local - loop * duration, 0.0, duration);
            done = loop;
        }
        double t = finished ? 1.0 : duration > 0 ? inLoop / duration : 1.0;

        // Tested right before rendering, since OnStart may have destroyed the object the setter
        // writes to.
        if (!LinksAlive()) {
            KillInternal(false);  // the target is gone: stop without a word
            return;
        }
        Render(loop, t, inLoop, silent);
        // Rendering can run user callbacks, through waypoints or a sequence's items, and they may
        // kill this tween.
        if (killed) return;
        rendered = true;
        pos = p;
        if (!silent) Fire(onUpdate);
        if (killed) return;
        if (done > completedLoops) {
            int from = completedLoops;
            // Stored before the calls, so OnStepComplete already sees the new count. A long frame
            // that crosses three loop ends fires it three times.
            completedLoops = done;
            for (int k = from; k < done; ++k) {
                if (!silent) Fire(onStepComplete);
                if (killed) return;
            }
        } else {
            // Moving backwards lowers the count without events, so those loops can complete again.
            completedLoops = done;
        }
        if (finished) {
            if (!complete) {
                complete = true;
                if (!silent) Fire(onComplete);
            }
        } else {
            // Leaving the end re-arms OnComplete for the next arrival.
            complete = false;
        }
    }

    // Back to the start values, as a Restart loop of a parent sequence needs. Start values and
    // the OnStart call are kept; the rest plays again.
    void Rewind() {
        // Before the start there are no start values to go back to.
        if (!started || killed) return;
        RewindContent();
        // Position 0 lies before the delay, so the delay plays again as well.
        pos = 0;
        completedLoops = 0;
        complete = false;
    }

    void KillInternal(bool fireOnKill) {
        if (killed) return;
        // Set before OnKill runs, so a Kill from inside that callback returns at once. Release is
        // left to the manager, because this may be running inside one of the tween's own
        // callbacks.
        killed = true;
        KillChildren();
        if (fireOnKill) Fire(onKill);
    }

    // Drops every callback, so captured state (and any handle to this tween) is freed.
    virtual void Release() {
        onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
        onWaypoint = nullptr;
    }

protected:
    // Runs once, from Goto after the delay. It may rewrite duration, which Goto reads only
    // afterwards.
    virtual void Startup() {}
    // Shows loop `loop` at progress t (0..1), which is `inLoop` seconds into it.
    virtual void Render(int loop, double t, double inLoop, bool silent) = 0;
    virtual void RewindContent() { Render(0, 0.0, 0.0, true); }
    virtual void KillChildren() {}

    // The eased progress of a loop, mirrored on the backward loops of a yoyo.
    float Progress(int loop, double t) const {
        // Odd loops run backwards. Mirroring before easing retraces the same curve: a quarter into
        // loop 1 gives raw 0.75, the value loop 0 had at three quarters.
        bool back = loopType == LoopType::Yoyo && (loop % 2) == 1;
        float raw = float(back ? 1.0 - t : t);
        return Easing::Evaluate(ease, raw, overshoot);
    }
};

namespace {

// Interpolation that lands exactly on the ends.
float LerpExact(float a, float b, float e) { return e == 0.0f ? a : e == 1.0f ? b : a + (b - a) * e; }
// The ends are compared with == because Evaluate returns exactly 0 and 1 there, and a + (b - a)
// can differ from b by rounding.
Vec2 LerpExact(Vec2 a, Vec2 b, float e) { return {LerpExact(a.x, b.x, e), LerpExact(a.y, b.y, e)}; }
Color LerpExact(Color a, Color b, float e) {
    return {LerpExact(a.r, b.r, e), LerpExact(a.g, b.g, e), LerpExact(a.b, b.b, e), LerpExact(a.a, b.a, e)};
}
float Add(float a, float b) { return a + b; }
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
float Distance(float a, float b) { return std::fabs(b - a); }
float Distance(Vec2 a, Vec2 b) { return Vec2::Distance(a, b); }
float Distance(Color a, Color b) {
    float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
    return std::sqrt(dr * dr + dg * dg + db * db + da * da);
}

template <typename T>
class ValueCore final : public TweenCore {
public:
    ValueCore(std::function<T()> g, std::function<void(T)> s, T endValue, float d)
        : getter(std::move(g)), setter(std::move(s)), endArg(endValue) {
        duration = d;
    }

    bool SupportsFrom() const override { return true; }

    // The value given to the factory becomes the start and the current one the end: with 10 now
    // and 4 given it runs from 4 to 10, or from 14 to 10 when relative. The flag is read here, so
    // SetRelative has to come before From. Writing the start at once shows it even during a delay.
    void ApplyFrom() override {
        if (!LinksAlive() || !getter) return;
        T current = getter();
        start = relative ? Add(current, endArg) : endArg;
        end = current;
        fromApplied = true;
        if (setter) setter(start);
    }

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    void Startup() override {
        // After ApplyFrom the ends are fixed; the getter would now return the from value that was
        // just written.
        if (!fromApplied) {
            start = getter ? getter() : T{};
            end = relative ? Add(start, endArg) : endArg;
        }
        // Distance 12 at speed 4 gives 3 seconds. Zero speed or zero distance gives zero length,
        // which Goto treats as finished at once.
        if (speedBased) duration = duration > 0 ? Distance(start, end) / duration : 0.0;
    }

    void Render(int loop, double t, double, bool) override {
        // Progress is not clamped here, so Back and Elastic carry the value past its ends;
        // PathCore clamps instead.
        if (setter) setter(LerpExact(start, end, Progress(loop, t)));
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endArg;
    T start{};
    T end{};
    bool fromApplied = false;
};

// A position tween through waypoints, at constant speed along the curve.
class PathCore final : public TweenCore {
public:
    PathCore(std::function<Vec2()> g, std::function<void(Vec2)> s, std::vector<Vec2> w, float d, PathType pt)
        : getter(std::move(g)), setter(std::move(s)), waypoints(std::move(w)), type(pt) {
        duration = d;
    }

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    void Startup() override {
        Vec2 origin = getter ? getter() : Vec2{};
        std::vector<Vec2> control;
        control.reserve(waypoints.size() + 1);
        control.push_back(origin);
        // Relative waypoints are offsets from the origin, not from the waypoint before: origin
        // (5,0) with (1,0) and (2,0) gives (6,0) and (7,0).
        for (Vec2 w : waypoints) control.push_back(relative ? origin + w : w);
        Build(control);
        if (speedBased) duration = duration > 0 ? total / duration : 0.0;
    }

    void Render(int loop, double t, double, bool silent) override {
        float e = Progress(loop, t);
        // Eases that overshoot are held at the path's ends, as there is no curve beyond them.
        float dist = std::clamp(e, 0.0f, 1.0f) * total;
        Vec2 at = e >= 1.0f ? samples.back() : e <= 0.0f ? samples.front() : PointAt(dist);
        if (setter) setter(at);

        int n = int(waypointDistance.size());
        // A long step can cross whole loops. Waypoints left in the old pass, and those of forward
        // passes skipped over, fire first, so reports stay in loop order. When the loop number has
        // dropped, the for does nothing and only the counters reset.
        if (loop != passLoop) {
            // Finish the passes this frame went through before starting the new one.
            for (int k = std::max(passLoop, 0); k < loop; ++k) {
                if (IsForward(k)) FireWaypoints(n, silent);
                if (killed) return;
                nextWaypoint = 0;
            }
            passLoop = loop;
            nextWaypoint = 0;
        }
        // Backward yoyo loops report no waypoints.
        if (!IsForward(loop)) return;
        // Counts the waypoints reached, with a tolerance scaled to the path length because the
        // distances are summed floats. nextWaypoint only grows within a pass, so an ease that
        // swings back does not report a waypoint twice.
        int upTo = 0;
        while (upTo < n && dist >= waypointDistance[upTo] - 1e-5f * std::max(total, 1.0f)) ++upTo;
        // Rounding could leave dist just short of the last waypoint; a finished pass counts them
        // all.
        if (e >= 1.0f) upTo = n;
        FireWaypoints(upTo, silent);
    }

    // Going through Render would silently mark a waypoint at distance zero as passed, and it would
    // then not fire in the next pass.
    void RewindContent() override {
        if (setter && !samples.empty()) setter(samples.front());
        passLoop = 0;
        nextWaypoint = 0;
    }

private:
    bool IsForward(int loop) const { return loopType != LoopType::Yoyo || loop % 2 == 0; }

    void FireWaypoints(int upTo, bool silent) {
        while (nextWaypoint < upTo) {
            int index = nextWaypoint++;
            if (!silent && onWaypoint) onWaypoint(index);
            if (killed) return;
        }
    }

    // Uniform Catmull-Rom: u = 0 gives p1 and u = 1 gives p2, while p0 and p3 only shape the
    // tangents.
    static Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u) {
        float u2 = u * u, u3 = u2 * u;
        return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
               0.5f;
    }

    // Flattens the path into points with their running distance, so progress can be measured along
    // the curve, not in steps of u. samples and cumulative stay the same length: three waypoints
    // on a curve give 1 + 3 * 16 = 49 entries. Without waypoints only the origin remains and total
    // is 0.
    void Build(const std::vector<Vec2>& control) {
        samples.clear();
        cumulative.clear();
        waypointDistance.clear();
        samples.push_back(control.front());
        cumulative.push_back(0.0f);
        constexpr int kSubdivisions = 16;
        const size_t n = control.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            if (type == PathType::CatmullRom) {
                Vec2 p1 = control[i], p2 = control[i + 1];
                // The first and last segments lack an outer neighbour, so one is mirrored: p1
                // (0,0) and p2 (4,0) give p0 (-4,0).
                Vec2 p0 = i > 0 ? control[i - 1] : p1 * 2.0f - p2;
                Vec2 p3 = i + 2 < n ? control[i + 2] : p2 * 2.0f - p1;
                for (int k = 1; k <= kSubdivisions; ++k) {
                    // The last step takes p2 itself, so a sample sits on the waypoint without
                    // rounding.
                    Vec2 q = k == kSubdivisions ? p2 : CatmullRom(p0, p1, p2, p3, float(k) / kSubdivisions);
                    AddSample(q);
                }
            } else {
                AddSample(control[i + 1]);
            }
            // control[0] is the origin, so entry i belongs to waypoint i, the index OnWaypoint
            // receives.
            waypointDistance.push_back(cumulative.back());
        }
        total = cumulative.back();
    }

    void AddSample(Vec2 q) {
        cumulative.push_back(cumulative.back() + Vec2::Distance(samples.back(), q));
        samples.push_back(q);
    }

    Vec2 PointAt(float dist) const {
        // Finds the first entry not below dist. With distances 0, 3, 7 and dist 5 that is index 2,
        // and f = (5 - 3) / 4 = 0.5 between samples 1 and 2.
        auto it = std::lower_bound(cumulative.begin(), cumulative.end(), dist);
        if (it == cumulative.begin()) return samples.front();
        if (it == cumulative.end()) return samples.back();
        size_t i = size_t(it - cumulative.begin());
        float span = cumulative[i] - cumulative[i - 1];
        float f = span > 0 ? (dist - cumulative[i - 1]) / span : 1.0f;
        return Vec2::Lerp(samples[i - 1], samples[i], f);
    }

    std::function<Vec2()> getter;
    std::function<void(Vec2)> setter;
    std::vector<Vec2> waypoints;
    PathType type;
    std::vector<Vec2> samples;
    std::vector<float> cumulative;
    std::vector<float> waypointDistance;  // distance along the path of each waypoint
    float total = 0;
    int passLoop = 0;
    int nextWaypoint = 0;
};

}  // namespace

// Tweens and callbacks placed on a timeline of `length` seconds and played by moving `head` along
// it. The building calls keep duration equal to length, so a parent can measure this sequence
// before it has started.
class SequenceCore final : public TweenCore {
public:
    // With linear ease the playhead follows time unchanged; the OutQuad default of the base would
    // warp the spacing of the items.
    SequenceCore() { ease = Ease::Linear; }

    bool IsSequence() const override { return true; }

    // Descends into nested sequences, so a cycle through several levels is found too. A cycle
    // would make Goto and Release recurse without end.
    bool Contains(const TweenCore* other) const {
        for (auto& item : items) {
            if (!item.tween) continue;
            if (item.tween.get() == other) return true;
            if (item.tween->IsSequence() && static_cast<const SequenceCore&>(*item.tween).Contains(other)) return true;
        }
        return false;
    }

    bool CanChange(const char* what) const {
        // Once nested, the parent has already counted this length; once started, the items are
        // sorted and playing. Either way an edit would come too late.
        if (started || killed || nested) {
            Log::Warning("sequence {} ignored: the sequence already started or is nested", what);
            return false;
        }
        return true;
    }

    void AddTween(double at, const std::shared_ptr<TweenCore>& child, const char* what) {
        if (!CanChange(what)) return;
        if (!child) {
            Log::Warning("sequence {} ignored: empty tween", what);
            return;
        }
        if (child.get() == this || (child->IsSequence() && static_cast<SequenceCore&>(*child).Contains(this))) {
            Log::Warning("sequence {} ignored: a sequence cannot contain itself", what);
            return;
        }
        // The pos test catches a tween still in its delay, where started is false.
        if (child->nested || child->killed || child->started || child->pos > 0) {
            Log::Warning("sequence {} ignored: the tween already plays on its own or in another sequence", what);
            return;
        }
        // These corrections must come before FullDuration is read below, which would otherwise be
        // infinite or take a speed for seconds.
        if (child->loops < 0) {
            Log::Warning("endless loops are not allowed in a sequence; the tween plays once");
            child->loops = 1;
        }
        if (child->speedBased) {
            Log::Warning("speed-based timing is ignored in a sequence; the duration is read as seconds");
            child->speedBased = false;
        }
        // From here the sequence drives the child: the manager drops it from its list and the
        // handle controls refuse it.
        child->nested = true;
        child->playing = true;
        at = std::max(0.0, at);
        items.push_back({at, child, nullptr});
        // Appending 2 s, joining 3 s and appending 1 s gives starts 0, 0, 3 and lengths 2, 3, 4.
        length = std::max(length, at + child->FullDuration());
        duration = length;
        lastStart = at;
    }

    void AddCallback(double at, std::function<void()> fn) {
        if (!CanChange("callback")) return;
        at = std::max(0.0, at);
        items.push_back({at, nullptr, std::move(fn)});
        length = std::max(length, at);
        duration = length;
        lastStart = at;
    }

    void AddInterval(double seconds) {
        if (!CanChange("interval")) return;
        // A Join after an interval starts with the gap, not behind it: length 2 plus 1 second
        // leaves lastStart 2 and length 3.
        lastStart = length;
        length += std::max(0.0, seconds);
        duration = length;
    }

    void PrependInterval(double seconds) {
        if (!CanChange("interval")) return;
        seconds = std::max(0.0, seconds);
        // Starts and lastStart shift together, so a later Join still lines up with the item added
        // last.
        for (auto& item : items) item.start += seconds;
        length += seconds;
        duration = length;
        lastStart += seconds;
    }

    double lastStart = 0;
    double length = 0;

    // The manager releases top-level tweens only, so nested ones are released through here.
    void Release() override {
        TweenCore::Release();
        for (auto& item : items) {
            item.callback = nullptr;
            if (item.tween) item.tween->Release();
        }
    }

protected:
    void Startup() override {
        // Stable, so tweens with the same start keep the order they were added in, and so do
        // callbacks.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
        duration = length;
        speedBased = false;
    }

    void Render(int loop, double t, double inLoop, bool silent) override {
        const bool yoyo = loopType == LoopType::Yoyo;
        // Each pass that was crossed is played to its end before the next begins, so its items are
        // not lost. In a restart loop of length 2, going from 1.5 to 2.5 runs the head to 2,
        // rewinds the children, sets the head to 0 and then moves it to 0.5.
        while (headLoop < loop) {
            bool back = yoyo && headLoop % 2 == 1;
            MoveHead(back ? 0.0 : length, silent);
            if (killed) return;
            ++headLoop;
            if (!yoyo) {
                RewindChildren();
                head = 0;
                passStart = true;
            } else if (headLoop % 2 == 0) {
                // A yoyo that is back at 0 begins a new forward pass, so callbacks placed at 0 are
                // due again.
                passStart = true;
            }
        }
        if (headLoop > loop) {
            // Only a parent going backwards brings us here; rebuild the state quietly.
            headLoop = loop;
            // The children were rewound when the later pass began, so the earlier one is replayed
            // silently from 0. The passes of a yoyo share one unbroken timeline, so there the head
            // simply moves.
            if (!yoyo) {
                RewindChildren();
                head = 0;
                passStart = false;
                MoveHead(HeadAt(loop, t, inLoop), true);
                return;
            }
        }
        MoveHead(HeadAt(loop, t, inLoop), silent);
    }

    void RewindContent() override {
        RewindChildren();
        head = 0;
        headLoop = 0;
        passStart = true;
    }

    void KillChildren() override {
        for (auto& item : items)
            if (item.tween) item.tween->KillInternal(false);
    }

private:
    struct Item {
        double start;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
    };

    double HeadAt(int loop, double t, double inLoop) const {
        bool back = loopType == LoopType::Yoyo && loop % 2 == 1;
        // Linear time maps straight through, so stops fall exactly where their items are.
        if (ease == Ease::Linear) return std::clamp(back ? length - inLoop : inLoop, 0.0, length);
        float raw = float(back ? 1.0 - t : t);
        float e = Easing::Evaluate(ease, raw, overshoot);
        if (e >= 1.0f) return length;
        // Back and Elastic would take the head outside the timeline, so it is held inside.
        return std::clamp(double(e) * length, 0.0, length);
    }

    // Reverse order, so where two tweens drive the same value, the earlier one writes its start
    // value last.
    void RewindChildren() {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->tween) it->tween->Rewind();
    }

    void GotoChild(Item& item, double at, bool silent) {
        // The end is compared the way stops are made, so a child always lands on its end.
        double full = item.tween->FullDuration();
        item.tween->Goto(at >= item.start + full ? full : at - item.start, silent);
    }

    // Moves the playhead within one pass. Forwards it stops at every start, end and callback on
    // the way, so events fire in time order: at each stop, tweens already running advance, then
    // the callbacks placed there run, then tweens starting there begin (and read their start
    // values after those callbacks).
    void MoveHead(double to, bool silent) {
        const double from = head;
        // The second case lets a pass run the items at its very start although the head does not
        // move, as in a sequence of zero length.
        if (to > from || (to == from && passStart)) {
            // With callbacks at 0 and 1 and a tween from 0 to 2, a first move to 1.5 stops at 0, 1
            // and 1.5. Times shared by several items are merged into one stop.
            std::vector<double> stops;
            if (passStart) stops.push_back(from);  // what sits at the very start comes first
            for (auto& item : items) {
                if (item.start > from && item.start < to) stops.push_back(item.start);
                if (item.tween) {
                    double end = item.start + item.tween->FullDuration();
                    if (end > from && end < to) stops.push_back(end);
                }
            }
            stops.push_back(to);
            std::sort(stops.begin(), stops.end());
            stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
            double last = from;
            bool inclusive = passStart;
            passStart = false;
            for (double stop : stops) {
                for (auto& item : items) {
                    if (item.tween && item.start < stop) GotoChild(item, stop, silent);
                    if (killed) return;
                }
                for (auto& item : items) {
                    if (item.tween) continue;
                    // The range excludes last and includes stop, so a callback on a boundary fires
                    // once. `inclusive` adds last itself for the first stop of a pass.
                    bool reached = (item.start > last || (inclusive && item.start >= last)) && item.start <= stop;
                    if (reached && !silent) Fire(item.callback);
                    if (killed) return;
                }
                for (auto& item : items) {
                    if (item.tween && item.start == stop) GotoChild(item, stop, silent);
                    if (killed) return;
                }
                inclusive = false;
                last = stop;
                head = stop;
            }
        } else if (to < from) {
            // Backwards the item callbacks are not run and children move silently, latest first,
            // so the earlier of two tweens on one value has the last word. Children that have not
            // begun have nothing to undo.
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                if (!it->tween || it->start > from || !it->tween->started) continue;
                it->tween->Goto(std::clamp(to - it->start, 0.0, it->tween->FullDuration()), true);
                if (killed) return;
            }
        }
        head = to;
    }

    std::vector<Item> items;
    double head = 0;
    int headLoop = 0;
    // True until the current pass makes its first move, so that items exactly at its start still
    // count.
    bool passStart = true;
};

// Every top-level tween and sequence, advanced once per frame.
class TweenManager {
public:
    static TweenManager& I() {
        static TweenManager manager;
        return manager;
    }

    void Add(const std::shared_ptr<TweenCore>& core) {
        EnsureHooked();
        // Kept out of list_, so a tween made in a callback does not reallocate the vector Update
        // is walking. It gets its first step in the next Update.
        pending_.push_back(core);
    }

    void EnsureHooked() {
        App* app = App::Current();
        // Without an app nothing is hooked; a later Add tries again, and Tweens::Update can drive
        // the tweens by hand meanwhile.
        if (!app || app == hookedApp_) return;
        hookedApp_ = app;
        // The hooks carry the generation they were made in. Shutdown or another app raises the
        // counter, so older hooks find a mismatch and do nothing instead of stepping the tweens
        // twice.
        uint64_t generation = ++generation_;
        app->AddFrameHook(FramePhase::Tweens, [generation] {
            auto& m = I();
            if (m.generation_ == generation) m.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        });
        app->AddShutdownHook([generation] {
            auto& m = I();
            if (m.generation_ == generation) m.Shutdown();
        });
    }

    void Update(float dt, float unscaledDt) {
        // A callback may call Tweens::Update; the inner call returns instead of stepping tweens in
        // the middle of the walk.
        if (updating_) return;
        updating_ = true;
        Merge();
        const size_t n = list_.size();
        for (size_t i = 0; i < n; ++i) {
            // A copy of the pointer keeps the core alive while its callbacks run.
            std::shared_ptr<TweenCore> core = list_[i];
            if (core->killed || core->nested) continue;
            if (!core->LinksAlive()) {
                core->KillInternal(false);
                continue;
            }
            if (!core->playing) continue;
            double step = core->unscaled ? unscaledDt : dt;
            // Negative time counts as zero, so the clock cannot run a tween backwards.
            core->Goto(core->pos + std::max(0.0, step), false);
            // Finishing also kills, so OnKill follows OnComplete and the handle turns inactive.
            if (core->complete && !core->killed) core->KillInternal(true);
        }
        updating_ = false;
        Sweep();
    }

    // Top-level tweens, snapshot so callbacks may add or kill freely while it is walked.
    std::vector<std::shared_ptr<TweenCore>> Snapshot() const {
        std::vector<std::shared_ptr<TweenCore>> out;
        out.reserve(list_.size() + pending_.size());
        for (auto* v : {&list_, &pending_})
            for (auto& c : *v)
                if (!c->killed && !c->nested) out.push_back(c);
        return out;
    }

    void Shutdown() {
        // The snapshot leaves out killed tweens, so the release below walks the full lists; those
        // killed but not yet swept lose their callbacks too.
        auto all = Snapshot();
        for (auto& c : all) c->KillInternal(false);
        for (auto* v : {&list_, &pending_})
            for (auto& c : *v)
                if (!c->nested) c->Release();
        list_.clear();
        pending_.clear();
        // Cleared so that the next app gets hooked even if it has the same address.
        hookedApp_ = nullptr;
        ++generation_;
    }

private:
    void Merge() {
        if (pending_.empty()) return;
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& c : pending) list_.push_back(std::move(c));
    }

    void Sweep() {
        std::erase_if(list_, [](const std::shared_ptr<TweenCore>& c) {
            // A nested tween leaves the list but is not released, as its sequence still has to
            // play it.
            if (c->nested) return true;
            if (!c->killed) return false;
            c->Release();
            return true;
        });
    }

    std::vector<std::shared_ptr<TweenCore>> list_;
    std::vector<std::shared_ptr<TweenCore>> pending_;
    bool updating_ = false;
    App* hookedApp_ = nullptr;
    uint64_t generation_ = 0;
};

}  // namespace detail

using detail::TweenCore;
using detail::TweenManager;

namespace {

// Empty and killed tweens are refused quietly, nested ones with a warning: moving one child alone
// would put it out of step with the sequence's head.
bool Controllable(const std::shared_ptr<TweenCore>& core, const char* what) {
    if (!core || core->killed) return false;
    if (core->nested) {
        Log::Warning("{} ignored: the tween belongs to a sequence; control the sequence", what);
        return false;
    }
    return true;
}

void CompleteCore(const std::shared_ptr<TweenCore>& core) {
    if (!Controllable(core, "Complete")) return;
    // An endless tween needs a finite end, so its current loop becomes the last. Duration 2 at
    // position 5 without delay gives floor(2.5) + 1 = 3 loops, ending at 6. Before the start it
    // gets one loop, since duration may still be a speed.
    if (core->loops < 0) core->loops = core->started && core->duration > 0
                                           ? int(std::floor(std::max(0.0, core->pos - core->delay) / core->duration)) + 1
                                           : 1;
    core->Goto(detail::kInfinity, false);
    if (!core->killed) core->KillInternal(true);
}

void KillCore(const std::shared_ptr<TweenCore>& core, bool complete) {
    if (!Controllable(core, "Kill")) return;
    if (complete) CompleteCore(core);
    // After a completion the tween is already killed and this does nothing. Otherwise it stops
    // where it is, with OnKill but no OnComplete.
    core->KillInternal(true);
}

// Delay, loops and speed decide the length, which the parent counted when the tween was added, so
// they are locked once it is nested.
bool Timing(const std::shared_ptr<TweenCore>& core, const char* what) {
    if (!core || core->killed) return false;
    if (core->nested) {
        Log::Warning("{} ignored: the tween already belongs to a sequence", what);
        return false;
    }
    return true;
}

// Works on a snapshot, so tweens created by callbacks during op are not visited. State is tested
// again for each tween, as an earlier op may have killed it, and the count covers only those op
// was applied to.
template <typename Match, typename Op>
int ForEachMatch(Match match, Op op) {
    int n = 0;
    for (auto& core : TweenManager::I().Snapshot()) {
        if (core->killed || core->nested || !match(*core)) continue;
        op(core);
        ++n;
    }
    return n;
}

// Tweens made without a target hold null, so a null query has to match nothing.
auto ByTarget(const void* target) {
    return [target](const TweenCore& c) { return target != nullptr && c.target == target; };
}
auto ByStringId(const std::string& id) {
    return [id](const TweenCore& c) { return c.hasStringId && c.stringId == id; };
}
// intId defaults to 0; without the flag, id 0 would match tweens that were given none.
auto ByIntId(int id) {
    return [id](const TweenCore& c) { return c.hasIntId && c.intId == id; };
}
auto KillOp(bool complete) {
    return [complete](const std::shared_ptr<TweenCore>& c) { KillCore(c, complete); };
}
// ForEachMatch has already left out killed and nested tweens, so these three set the flag
// directly.
void PauseOp(const std::shared_ptr<TweenCore>& c) { c->playing = false; }
void PlayOp(const std::shared_ptr<TweenCore>& c) { c->playing = true; }
void ToggleOp(const std::shared_ptr<TweenCore>& c) { c->playing = !c->playing; }

// Cores begin with playing set, so registering one is enough to make it run without a Play call.
template <typename Core>
std::shared_ptr<Core> Launch(std::shared_ptr<Core> core) {
    TweenManager::I().Add(core);
    return core;
}

// The setters test core_ first, so a chain on the empty tweener runs through without effect.
Tweener MissingObject(const char* what) {
    Log::Warning("{} tween not made: no object", what);
    return Tweener();
}

}  // namespace

// ---- TweenHandle

bool TweenHandle::IsActive() const { return core_ && !core_->killed; }
bool TweenHandle::IsPlaying() const { return core_ && !core_->killed && core_->playing; }
// Stays true after the finished tween has been killed, unlike IsActive.
bool TweenHandle::IsComplete() const { return core_ && core_->complete; }
int TweenHandle::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
// Counts the delay and earlier loops too.
double TweenHandle::Elapsed() const { return core_ ? core_->pos : 0.0; }
// Length of one loop without the delay; for a speed-based tween that has not started it is still
// the speed.
float TweenHandle::Duration() const { return core_ ? float(core_->duration) : 0.0f; }
void TweenHandle::Kill(bool complete) { KillCore(core_, complete); }
void TweenHandle::Complete() { CompleteCore(core_); }
void TweenHandle::Pause() {
    if (Controllable(core_, "Pause")) core_->playing = false;
}
void TweenHandle::Play() {
    if (Controllable(core_, "Play")) core_->playing = true;
}
void TweenHandle::TogglePause() {
    if (Controllable(core_, "TogglePause")) core_->playing = !core_->playing;
}

// ---- TweenSettings

template <typename Self>
Self& TweenSettings<Self>::SetEase(Ease ease) {
    // Allowed while running: the next render applies the new curve at the current time, so the
    // value can jump. On a sequence it bends the playhead's motion.
    if (core_) core_->ease = ease;
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetEase(Ease ease, float overshoot) {
    if (core_) {
        core_->ease = ease;
        core_->overshoot = overshoot;
    }
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetLoops(int loops, LoopType type) {
    if (Timing(core_, "SetLoops")) {
        // A negative count becomes endless and 0 becomes 1.
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetDelay(float seconds) {
    if (Timing(core_, "SetDelay")) core_->delay = std::max(0.0, double(seconds));
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetUpdate(bool unscaledTime) {
    // The manager reads this for top-level tweens only; a nested one follows the clock of its
    // outermost sequence.
    if (core_) core_->unscaled = unscaledTime;
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetSpeedBased(bool speedBased) {
    if (!Timing(core_, "SetSpeedBased")) return self();
    if (core_->IsSequence()) {
        if (speedBased) Log::Warning("SetSpeedBased ignored: sequences are timed by their content");
        return self();
    }
    // Startup has already turned the speed into seconds and does not run again.
    if (core_->started) {
        Log::Warning("SetSpeedBased ignored: the tween already started");
        return self();
    }
    core_->speedBased = speedBased;
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetRelative(bool relative) {
    // The ends are worked out in Startup, or earlier in From(), so a change after either has no
    // effect on a value tween.
    if (core_ && !core_->started) core_->relative = relative;
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::From() {
    if (!core_ || core_->killed) return self();
    if (!core_->SupportsFrom()) {
        Log::Warning("From() ignored: only value and transform tweens can start from a value");
        return self();
    }
    if (core_->started) {
        Log::Warning("From() ignored: the tween already started");
        return self();
    }
    // Acts in this call, not when the tween starts: the target jumps to the from value now.
    core_->ApplyFrom();
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetId(std::string id) {
    if (core_) {
        core_->stringId = std::move(id);
        core_->hasStringId = true;
    }
    return self();
}

template <typename Self>
Self& TweenSettings<Self>::SetId(int id) {
    if (core_) {
        core_->intId = id;
        core_->hasIntId = true;
    }
    return self();
}

template <typename Self>
void TweenSettings<Self>::SetTargetKey(const void* key, Object* link) {
    if (!core_ || core_->killed) return;
    // The key serves lookups and is replaced by each call; links tie the lifetime and add up.
    core_->target = key;
    if (link) core_->links.emplace_back(link);
}

// Each call replaces the earlier callback. Killed tweens are refused because Release may already
// have run, and a callback stored after it would keep its captures alive.
#define ZEP_TWEEN_CALLBACK(Name, field)                                      \
    template <typename Self>                                                 \
    Self& TweenSettings<Self>::Name(std::function<void()> fn) {              \
        if (core_ && !core_->killed) core_->field = std::move(fn);           \
        return self();                                                       \
    }
ZEP_TWEEN_CALLBACK(OnStart, onStart)
ZEP_TWEEN_CALLBACK(OnUpdate, onUpdate)
ZEP_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
ZEP_TWEEN_CALLBACK(OnComplete, onComplete)
ZEP_TWEEN_CALLBACK(OnKill, onKill)
#undef ZEP_TWEEN_CALLBACK

template class TweenSettings<Tweener>;
// The members are defined in this source file, so other translation units link against these
// instantiations; a further Self type needs its own.
template class TweenSettings<Sequence>;

// Indices start at 0 and leave out the origin. Only path tweens fire this.
Tweener& Tweener::OnWaypoint(std::function<void(int)> fn) {
    if (core_ && !core_->killed) core_->onWaypoint = std::move(fn);
    return *this;
}

// ---- Sequence

Sequence Sequence::Create() { return Sequence(Launch(std::make_shared<detail::SequenceCore>())); }

namespace {
// Null for an empty or non-sequence core, which turns the building calls below into no-ops.
detail::SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) {
    return core && core->IsSequence() ? static_cast<detail::SequenceCore*>(core.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto* s = AsSequence(core_)) s->AddTween(s->length, tween.core_, "Append");
    return *this;
}

// Starts together with the item added last, or at 0 if there is none.
Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto* s = AsSequence(core_)) s->AddTween(s->lastStart, tween.core_, "Join");
    return *this;
}

// A time past the current end extends the sequence. It also moves lastStart, so a following Join
// lines up with this tween.
Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (auto* s = AsSequence(core_)) s->AddTween(atSeconds, tween.core_, "Insert");
    return *this;
}

// Takes no time itself: a tween appended next starts at the same moment, after the callback has
// run.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = AsSequence(core_)) s->AddCallback(s->length, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* s = AsSequence(core_)) s->AddCallback(atSeconds, std::move(fn));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSequence(core_)) s->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = AsSequence(core_)) s->PrependInterval(seconds);
    return *this;
}

// ---- Tweens: factories

Tweener Tweens::Wrap(std::shared_ptr<detail::TweenCore> core) { return Tweener(std::move(core)); }

namespace {

// A negative duration becomes 0. Target and link may both be null, as they are for To and Value.
template <typename T>
std::shared_ptr<TweenCore> MakeValueCore(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                                         float duration, const void* target, Object* link) {
    auto core = std::make_shared<detail::ValueCore<T>>(std::move(getter), std::move(setter), endValue,
                                                       std::max(0.0f, duration));
    core->target = target;
    if (link) core->links.emplace_back(link);
    return Launch<TweenCore>(core);
}

// The lambdas hold a handle, not the raw pointer, and look the object up on each call. The object
// is also target and link, so its destruction ends the tween and a kill by target finds it.
template <typename T, typename Get, typename Set>
std::shared_ptr<TweenCore> TransformCore(GameObject* go, Get get, Set set, T endValue, float duration) {
    Handle<GameObject> h(go);
    return MakeValueCore<T>(
        [h, get]() -> T {
            GameObject* g = h.Get();
            return g ? get(g->transform()) : T{};
        },
        [h, set](T v) {
            if (GameObject* g = h.Get()) set(g->transform(), v);
        },
        endValue, duration, go, go);
}

bool Usable(GameObject* go) { return go && !go->IsDestroyed(); }

// `world` picks the space both for reading the origin and for writing points; mixing the two would
// shift the path.
std::shared_ptr<TweenCore> PathCoreFor(GameObject* go, std::vector<Vec2> waypoints, float duration, PathType type,
                                       bool world) {
    Handle<GameObject> h(go);
    auto core = std::make_shared<detail::PathCore>(
        [h, world]() -> Vec2 {
            GameObject* g = h.Get();
            if (!g) return {};
            return world ? g->transform().Position() : g->transform().LocalPosition();
        },
        [h, world](Vec2 v) {
            GameObject* g = h.Get();
            if (!g) return;
            if (world)
                g->transform().SetPosition(v);
            else
                g->transform().SetLocalPosition(v);
        },
        std::move(waypoints), std::max(0.0f, duration), type);
    core->target = go;
    core->links.emplace_back(go);
    return Launch<TweenCore>(core);
}

}  // namespace

// The start position is read when the tween starts, not here, so moves made before then count.
Tweener Tweens::Move(GameObject* go, Vec2 worldPosition, float duration) {
    if (!Usable(go)) return MissingObject("Move");
    return Wrap(TransformCore<Vec2>(
        go, [](Transform& t) { return t.Position(); }, [](Transform& t, Vec2 v) { t.SetPosition(v); }, worldPosition,
        duration));
}

Tweener Tweens::LocalMove(GameObject* go, Vec2 localPosition, float duration) {
    if (!Usable(go)) return MissingObject("LocalMove");
    return Wrap(TransformCore<Vec2>(
        go, [](Transform& t) { return t.LocalPosition(); }, [](Transform& t, Vec2 v) { t.SetLocalPosition(v); },
        localPosition, duration));
}

Tweener Tweens::Scale(GameObject* go, Vec2 localScale, float duration) {
    if (!Usable(go)) return MissingObject("Scale");
    return Wrap(TransformCore<Vec2>(
        go, [](Transform& t) { return t.LocalScale(); }, [](Transform& t, Vec2 v) { t.SetLocalScale(v); }, localScale,
        duration));
}

Tweener Tweens::Scale(GameObject* go, float uniformScale, float duration) {
    return Scale(go, Vec2{uniformScale, uniformScale}, duration);
}

// Degrees are interpolated as plain numbers, without seeking the shorter way round: from 350 to 10
// it turns back through 180.
Tweener Tweens::Rotate(GameObject* go, float worldDegrees, float duration) {
    if (!Usable(go)) return MissingObject("Rotate");
    return Wrap(TransformCore<float>(
        go, [](Transform& t) { return t.Rotation(); }, [](Transform& t, float v) { t.SetRotation(v); }, worldDegrees,
        duration));
}

Tweener Tweens::LocalRotate(GameObject* go, float localDegrees, float duration) {
    if (!Usable(go)) return MissingObject("LocalRotate");
    return Wrap(TransformCore<float>(
        go, [](Transform& t) { return t.LocalRotation(); }, [](Transform& t, float v) { t.SetLocalRotation(v); },
        localDegrees, duration));
}

Tweener Tweens::Path(GameObject* go, std::vector<Vec2> worldWaypoints, float duration, PathType type) {
    if (!Usable(go)) return MissingObject("Path");
    // The origin is then the only sample, yet the tween still runs its time and fires its
    // callbacks.
    if (worldWaypoints.empty()) Log::Warning("path tween with no waypoints: it stays in place");
    return Wrap(PathCoreFor(go, std::move(worldWaypoints), duration, type, true));
}

Tweener Tweens::LocalPath(GameObject* go, std::vector<Vec2> localWaypoints, float duration, PathType type) {
    if (!Usable(go)) return MissingObject("LocalPath");
    if (localWaypoints.empty()) Log::Warning("path tween with no waypoints: it stays in place");
    return Wrap(PathCoreFor(go, std::move(localWaypoints), duration, type, false));
}

// Made without target or link, so until SetTargetKey supplies them it cannot be found by target,
// and whatever the functions capture has to outlive it.
Tweener Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                   float duration) {
    return Wrap(MakeValueCore<float>(std::move(getter), std::move(setter), endValue, duration, nullptr, nullptr));
}

Tweener Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration) {
    return Wrap(MakeValueCore<Vec2>(std::move(getter), std::move(setter), endValue, duration, nullptr, nullptr));
}

Tweener Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                   float duration) {
    return Wrap(MakeValueCore<Color>(std::move(getter), std::move(setter), endValue, duration, nullptr, nullptr));
}

// The constant getter makes `from` the start. With SetRelative, `to` is an offset: from 2 with to
// 3 ends at 5.
Tweener Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return Wrap(MakeValueCore<float>([from] { return from; }, std::move(onUpdate), to, duration, nullptr, nullptr));
}

Tweener Tweens::Value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onUpdate) {
    return Wrap(MakeValueCore<Vec2>([from] { return from; }, std::move(onUpdate), to, duration, nullptr, nullptr));
}

Tweener Tweens::Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate) {
    return Wrap(MakeValueCore<Color>([from] { return from; }, std::move(onUpdate), to, duration, nullptr, nullptr));
}

// ---- Tweens: management

int Tweens::Kill(const void* target, bool complete) { return ForEachMatch(ByTarget(target), KillOp(complete)); }
int Tweens::KillById(const std::string& id, bool complete) { return ForEachMatch(ByStringId(id), KillOp(complete)); }
int Tweens::KillById(int id, bool complete) { return ForEachMatch(ByIntId(id), KillOp(complete)); }
// A sequence counts as one; its children die with it and are not visited.
int Tweens::KillAll(bool complete) {
    return ForEachMatch([](const TweenCore&) { return true; }, KillOp(complete));
}
int Tweens::Complete(const void* target) { return ForEachMatch(ByTarget(target), CompleteCore); }
int Tweens::CompleteById(const std::string& id) { return ForEachMatch(ByStringId(id), CompleteCore); }
int Tweens::CompleteById(int id) { return ForEachMatch(ByIntId(id), CompleteCore); }
int Tweens::Pause(const void* target) { return ForEachMatch(ByTarget(target), PauseOp); }
int Tweens::PauseById(const std::string& id) { return ForEachMatch(ByStringId(id), PauseOp); }
int Tweens::PauseById(int id) { return ForEachMatch(ByIntId(id), PauseOp); }
int Tweens::Play(const void* target) { return ForEachMatch(ByTarget(target), PlayOp); }
int Tweens::PlayById(const std::string& id) { return ForEachMatch(ByStringId(id), PlayOp); }
int Tweens::PlayById(int id) { return ForEachMatch(ByIntId(id), PlayOp); }
// Each tween flips on its own, so a group of playing and paused tweens stays mixed.
int Tweens::TogglePause(const void* target) { return ForEachMatch(ByTarget(target), ToggleOp); }
int Tweens::TogglePauseById(const std::string& id) { return ForEachMatch(ByStringId(id), ToggleOp); }
int Tweens::TogglePauseById(int id) { return ForEachMatch(ByIntId(id), ToggleOp); }

// Paused tweens count, children inside sequences do not.
bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    for (auto& core : TweenManager::I().Snapshot())
        if (core->target == target) return true;
    return false;
}

// Includes paused and newly added tweens; a sequence counts as one.
int Tweens::ActiveCount() { return int(TweenManager::I().Snapshot().size()); }

// Add hooks by itself, so this only settles the moment; repeated calls for the same app do
// nothing.
void Tweens::Init() { TweenManager::I().EnsureHooked(); }

// Drives the same manager as the frame hook, so calling it while an app is hooked steps the tweens
// an extra time.
void Tweens::Update(float deltaTime, float unscaledDeltaTime) { TweenManager::I().Update(deltaTime, unscaledDeltaTime); }

}  // namespace engine
