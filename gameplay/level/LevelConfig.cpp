/*
 * Turns level assets into LevelConfig records, edits their grids and reads the cell codes.
 * LoadLevel and ReadLevelText both end in ReadLevel, which checks the JSON's types, converts it,
 * compares the stored rows and cells with what the layout reads, and hands the result over once
 * the last check has passed. DecodeCell works on a single cell and keeps no state, so its callers
 * share one reading of C and T. LoadAllLevels skips what fails, while the single loads report the
 * failure to their caller.
 */
#include "gameplay/level/LevelConfig.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

// Generous limits: far beyond any real level, small enough that a damaged number cannot make
// the board allocate without end.
constexpr int kMaxColumns = 64;
constexpr int kMaxRows = 4096;

// A negative count must become 0 before the cast, or it would wrap to a huge unsigned size.
std::vector<BallInfo> EmptyRow(int cells) { return std::vector<BallInfo>(static_cast<std::size_t>(std::max(0, cells)), BallInfo::Empty()); }

// The type problem of one field, or "" when the value can be read into it.
std::string IntFieldProblem(const nlohmann::ordered_json& json, const char* key) {
    auto it = json.find(key);
    // A missing or null key is no type problem here. A number written as 28.0 is one, because the
    // JSON library keeps it as floating point.
    if (it == json.end() || it->is_null()) return {};
    if (!it->is_number_integer()) return fmt::format("\"{}\" is {}, not an integer", key, it->type_name());
    return {};
}

// Returns the first problem found, prefixed with the caller's place name, so the message reads
// like: row 3 cell 5 has "C" string, not an integer.
std::string CellListProblem(const nlohmann::ordered_json& list, const std::string& where) {
    if (!list.is_array()) return fmt::format("{} is {}, not a list of cells", where, list.type_name());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& cell = list[i];
        if (!cell.is_object()) return fmt::format("{} cell {} is {}, not an object", where, i, cell.type_name());
        for (const char* key : {"C", "T"}) {
            auto it = cell.find(key);
            if (it != cell.end() && !it->is_null() && !it->is_number_integer())
                return fmt::format("{} cell {} has \"{}\" {}, not an integer", where, i, key, it->type_name());
        }
    }
    return {};
}

// Shape problems the record reader would only warn about: a level with them is not loaded.
std::string ShapeProblem(const nlohmann::ordered_json& json) {
    // This test has to come first: find on a JSON value that is no object simply yields end(), so
    // a bare list or number would pass all the checks below.
    if (!json.is_object()) return fmt::format("the asset is {}, not an object", json.type_name());
    for (const char* key : {"LevelNumber", "d", "MoveLeft", "NumRow", "NumColl", "NumStar1", "NumStar2", "NumStar3"})
        if (auto p = IntFieldProblem(json, key); !p.empty()) return p;
    if (auto it = json.find("LevelRowInfo"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) return fmt::format("\"LevelRowInfo\" is {}, not a list of rows", it->type_name());
        for (std::size_t r = 0; r < it->size(); ++r) {
            const auto& row = (*it)[r];
            if (!row.is_object()) return fmt::format("row {} is {}, not an object", r, row.type_name());
            auto cells = row.find("Cells");
            // A row without cells passes the type check; the cell count in ReadLevel decides
            // whether the layout can do without them.
            if (cells == row.end() || cells->is_null()) continue;
            if (auto p = CellListProblem(*cells, fmt::format("row {}", r)); !p.empty()) return p;
        }
    }
    if (auto it = json.find("StartBalls"); it != json.end() && !it->is_null())
        if (auto p = CellListProblem(*it, "\"StartBalls\""); !p.empty()) return p;
    if (auto it = json.find("Colors"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) return fmt::format("\"Colors\" is {}, not a list of colour ids", it->type_name());
        for (std::size_t i = 0; i < it->size(); ++i)
            if (!(*it)[i].is_number_integer())
                return fmt::format("\"Colors\" entry {} is {}, not an integer", i, (*it)[i].type_name());
    }
    return {};
}

}  // namespace

// ---- LevelConfig ------------------------------------------------------------------------------

BallInfo LevelConfig::CellAt(int row, int col) const {
    // The bounds are those of the stored data, not NumRow or CellsInRow, so a stored cell that the
    // layout ignores is still returned. Callers that want the board's view loop up to CellsInRow.
    if (row < 0 || col < 0 || row >= static_cast<int>(LevelRowInfo.size())) return BallInfo::Empty();
    const auto& cells = LevelRowInfo[static_cast<std::size_t>(row)].Cells;
    if (col >= static_cast<int>(cells.size())) return BallInfo::Empty();
    return cells[static_cast<std::size_t>(col)];
}

// Discards the rows there were. Odd rows get NumColl cells too, one more than CellsInRow reads
// from them.
void LevelConfig::InitBoard() {
    LevelRowInfo.clear();
    for (int r = 0; r < NumRow; ++r) LevelRowInfo.push_back({EmptyRow(NumColl)});
}

// Pushing the rows down by one flips their parity: the old row 0 becomes row 1, sits half a cell
// to the right and has its last cell ignored. The type is qualified because the plain name means
// the member here.
void LevelConfig::AddRowFirst() { LevelRowInfo.insert(LevelRowInfo.begin(), game::LevelRowInfo{EmptyRow(NumColl)}); }

void LevelConfig::AddRowLast() { LevelRowInfo.push_back({EmptyRow(NumColl)}); }

void LevelConfig::AddColFirst() {
    for (auto& row : LevelRowInfo) row.Cells.insert(row.Cells.begin(), BallInfo::Empty());
}

void LevelConfig::AddColLast() {
    for (auto& row : LevelRowInfo) row.Cells.push_back(BallInfo::Empty());
}

bool LevelConfig::RemoveCol(int index) {
    // All rows are tested before the first erase, so a short row cannot leave the grid half
    // edited. A level without rows returns true.
    for (const auto& row : LevelRowInfo)
        if (index < 0 || index >= static_cast<int>(row.Cells.size())) return false;
    for (auto& row : LevelRowInfo) row.Cells.erase(row.Cells.begin() + index);
    return true;
}

// Range leaves out its upper bound, so the palette size can be passed as it is. A colour listed
// twice in the palette is twice as likely.
int LevelConfig::GetRandomColor(int excludeIndex, engine::RandomStream& rng) const {
    const auto any = [&] { return rng.Range(0, kDefaultRandomColourCount); };
    if (excludeIndex == -1) {
        if (Colors.empty()) return any();
        return Colors[static_cast<std::size_t>(rng.Range(0, static_cast<int>(Colors.size())))];
    }
    // Draw only among the entries that differ: the same odds as drawing until one differs, and
    // it cannot loop.
    std::vector<int> others;
    for (int c : Colors)
        if (c != excludeIndex) others.push_back(c);
    if (!others.empty()) return others[static_cast<std::size_t>(rng.Range(0, static_cast<int>(others.size())))];
    // An exclusion outside 0..5, such as yellow (6), cannot be drawn from the default colours
    // anyway, so no value has to be skipped.
    if (excludeIndex < 0 || excludeIndex >= kDefaultRandomColourCount) return any();
    // Draws one of five values and steps over the excluded one: with 2 excluded, picks 0, 1, 2, 3,
    // 4 become 0, 1, 3, 4, 5, all equally likely.
    const int pick = rng.Range(0, kDefaultRandomColourCount - 1);
    return pick >= excludeIndex ? pick + 1 : pick;
}

// ---- decoding ---------------------------------------------------------------------------------

DecodedCell DecodeCell(const BallInfo& cell) {
    DecodedCell d;
    // An empty cell keeps the defaults, so its T reads -1 whatever the cell held. The kind flags
    // below are set before the shape is known and so apply to two-colour and random cells as well.
    if (cell.C < 0) return d;
    d.T = cell.T;
    d.IsQuestion = cell.T == BallKind::Question;
    d.IsCloud = cell.T == BallKind::Cloud;
    d.HasChain = cell.T == BallKind::Chain;
    d.IsGhost = cell.T == BallKind::GhostShown || cell.T == BallKind::GhostHidden ||
                cell.T == BallKind::GhostHoleShown || cell.T == BallKind::GhostHoleHidden;
    d.GhostShownAtStart = cell.T == BallKind::GhostShown || cell.T == BallKind::GhostHoleShown;
    if (cell.C <= 9) {
        d.Shape = CellShape::Single;
        d.LookupC = cell.C;
        return d;
    }
    // Has to come before the digit split, which would read 99 as a ball of colours 9 and 9.
    if (cell.C == kRandomColourCode) {
        d.LookupC = kRandomColourCode;
        if (cell.T == BallKind::RandomDouble) {
            d.Shape = CellShape::RandomDouble;
            d.UsesDoubleTemplate = true;
        } else {
            d.Shape = CellShape::Random;
            d.GrowIn = cell.T != BallKind::Chain && cell.T != BallKind::RandomNoGrow;
        }
        return d;
    }
    // Two colours from the first two decimal digits (10..98, or the leading digits of 100+).
    int value = cell.C;
    while (value >= 100) value /= 10;
    // By now value has two digits: 4567 has gone through 456 to 45, which gives colours 4 and 5.
    // The catalogue look-up uses the first of them.
    d.Shape = CellShape::Double;
    d.UsesDoubleTemplate = true;
    d.Colour1 = value / 10;
    d.Colour2 = value % 10;
    d.LookupC = d.Colour1;
    return d;
}

// ---- assets -----------------------------------------------------------------------------------

std::string LevelAssetPath(std::string_view folder, int number) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return fmt::format("{}/Level{}", folder, number);
}

int LevelNumberFromName(std::string_view name) {
    // All digits in the text are joined, folder names included, so "Pack2/Level12" gives 212. The
    // cap is applied at every digit, which keeps the sum from overflowing and the result within
    // int.
    long long value = 0;
    bool any = false;
    for (char c : name) {
        if (c < '0' || c > '9') continue;
        any = true;
        value = std::min<long long>(value * 10 + (c - '0'), 1'000'000'000LL);
    }
    return any ? static_cast<int>(value) : -1;
}

bool ReadLevel(const nlohmann::ordered_json& json, std::string_view name, LevelConfig& out) {
    if (std::string problem = ShapeProblem(json); !problem.empty()) {
        engine::Log::Error("Level '{}' cannot be loaded: {}", name, problem);
        return false;
    }
    // Filled apart from out, so a failure in any later check leaves the caller's level as it was.
    LevelConfig level;
    if (!engine::FromJsonValue(json, level)) {
        engine::Log::Error("Level '{}' cannot be loaded: it is not a level record", name);
        return false;
    }
    if (level.NumColl < 1 || level.NumColl > kMaxColumns) {
        engine::Log::Error("Level '{}' cannot be loaded: NumColl {} is outside 1..{}", name, level.NumColl, kMaxColumns);
        return false;
    }
    if (level.NumRow < 0 || level.NumRow > kMaxRows) {
        engine::Log::Error("Level '{}' cannot be loaded: NumRow {} is outside 0..{}", name, level.NumRow, kMaxRows);
        return false;
    }
    // Surplus rows, like surplus cells below, are accepted and kept in the record; too few would
    // leave the layout reading cells that are not stored.
    if (static_cast<int>(level.LevelRowInfo.size()) < level.NumRow) {
        engine::Log::Error("Level '{}' cannot be loaded: NumRow is {} but only {} rows are stored", name, level.NumRow,
                           level.LevelRowInfo.size());
        return false;
    }
    // With NumColl 11, row 2 needs 11 cells and row 3 needs 10.
    for (int r = 0; r < level.NumRow; ++r) {
        const auto have = level.LevelRowInfo[static_cast<std::size_t>(r)].Cells.size();
        if (static_cast<int>(have) < level.CellsInRow(r)) {
            engine::Log::Error("Level '{}' cannot be loaded: row {} holds {} cells, the layout reads {}", name, r, have,
                               level.CellsInRow(r));
            return false;
        }
    }
    out = std::move(level);
    return true;
}

bool ReadLevelText(std::string_view text, std::string_view name, LevelConfig& out) {
    std::string error;
    auto parsed = engine::ParseJsonText(text, &error);
    if (!parsed) {
        engine::Log::Error("Level '{}' cannot be loaded: malformed JSON ({})", name, error);
        return false;
    }
    return ReadLevel(*parsed, name, out);
}

std::optional<LevelConfig> LoadLevel(std::string_view resourcePath) {
    auto json = engine::Resources::LoadJsonShared(resourcePath);
    if (!json) {
        engine::Log::Error("Level '{}' cannot be loaded: the asset is missing or unreadable", resourcePath);
        return std::nullopt;
    }
    LevelConfig level;
    // ReadLevel has already logged the reason.
    if (!ReadLevel(*json, resourcePath, level)) return std::nullopt;
    return level;
}

bool LevelExists(std::string_view resourcePath) { return engine::Resources::Exists(resourcePath); }

std::vector<LevelConfig> LoadAllLevels(std::string_view folder) {
    std::vector<LevelConfig> levels;
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    const auto names = engine::Resources::List(folder);
    levels.reserve(names.size());
    // The result keeps the order in which Resources::List gives the names; nothing is sorted here.
    for (const auto& assetName : names) {
        const std::string path = fmt::format("{}/{}", folder, assetName);
        auto text = engine::Resources::LoadText(path);
        if (!text) continue;
        LevelConfig level;
        if (ReadLevelText(*text, path, level)) levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace game
