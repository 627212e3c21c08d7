// The levels drawn by hand: the first levels, each built around what it teaches, and the two
// levels the subscription showcase plays by itself. Even rows hold 11 cells, odd rows 10 (they
// sit half a cell to the right). Tokens are explained in LevelGenerator.h.

#include "gameplay/level/LevelGenerator.h"

namespace game {

const std::vector<HandMadeLevel>& HandMadeLevels() {
    static const std::vector<HandMadeLevel> levels = {
        // 1: the tap. Three broad bands: wherever the first tap aims, the scripted balls match.
        {1, LevelSet::Main, 11,
         {
             "R R R R G G G B B B B",
             "R R R G G G G B B B",
             "R R R G G G G G B B B",
             "R R . G G G G . B B",
             ". R . . G G G . . B .",
         },
         "G G B R G", {0, 1, 2}, 0},
        // 2: drops. The whole lower mass hangs from two green stems at its sides; clearing both
        // (from the open side shafts) drops it, which charges the bomb.
        {2, LevelSet::Main, 11,
         {
             "B B B B B B B B B B B",
             ". G . . . . . . G .",
             ". . G . . . . . G . .",
             ". G R R O O R R G .",
             ". . R R O O O R R . .",
             ". . O O R R O O . .",
             ". . . O R R R O . . .",
         },
         "G G R O G", {2, 1, 0, 3}, 0},
        // 3: the swap. The first ball is yellow, which only the two top corners take; the red
        // one waiting beside it fits the whole lower block.
        {3, LevelSet::Main, 11,
         {
             "Y Y B B B B B B B Y Y",
             "Y . B B B B B B . Y",
             ". . R R R B R R R . .",
             ". . R R B B R R . .",
             ". . . R R R R R . . .",
         },
         "Y R R B R", {6, 2, 0}, 0},
        // 4: the bounce. A pillar hangs in the middle; the green and pink pockets beside it are
        // easiest to reach off a side wall.
        {4, LevelSet::Main, 11,
         {
             "P P G G B B B G G P P",
             "P G G B B B B G G P",
             ". P . . O B O . . P .",
             ". . . O B B O . . .",
             ". . . . B O B . . . .",
             ". . . O B B O . . .",
             ". . . . O B O . . . .",
             ". . . . O O . . . .",
         },
         "G G P G", {4, 1, 2, 3}, 0},
        // 6: the laser charges with every clearing shot: two-wide columns give a clear at
        // almost every shot.
        {6, LevelSet::Main, 11,
         {
             "R R G G B O B G G R R",
             "R R G B O O B G R R",
             "R R G G B O B G G R R",
             "R G G B O O B G G R",
             ". R G B B O B B G R .",
             ". R G B O O B G R .",
             ". . G B . O . B G . .",
         },
         "", {0, 1, 2, 3}, 0},
        // 11: metal. Metal balls sit under coloured stalactites: they never pop, so the colours
        // above them must go for them to fall.
        {11, LevelSet::Main, 11,
         {
             "G G B B R R R B B G G",
             "G B B O R R O B B G",
             ". G B . O R O . B G .",
             ". G B . O O . B G .",
             ". . M . . M . . M . .",
         },
         "", {1, 2, 0, 3}, 0},
        // 12: the rainbow. Four broad single-colour fields: one rainbow shot clears a field.
        {12, LevelSet::Main, 11,
         {
             "B B B B B B G G G G G",
             "B B B B B G G G G G",
             "B B B B B G G G G G G",
             "R R R R R O O O O O",
             "R R R R R O O O O O O",
             "R R R R . . O O O O",
             ". R R . . . . . O O .",
         },
         "", {2, 1, 0, 3}, 0},
        // 19: the thunder. The lower mass hangs from two mixed stems; a thunder ball landing in
        // the stems' row (from a side shaft) cuts both at once.
        {19, LevelSet::Main, 11,
         {
             "G G P P G G G P P G G",
             ". G . . . . . . P .",
             ". . P . . . . . G . .",
             ". G R R O O R R P .",
             ". . R O O R O O R . .",
             ". . O R R O R O . .",
             ". . . R O R O R . . .",
             ". . . . O R R . . .",
         },
         "", {1, 4, 0, 3}, 0},
        // Showcase page 1: three single-colour blocks, cleared by three straight shots at
        // x = -3.5, 0 and 3.5 with the scripted red, blue and green balls.
        {9, LevelSet::Subscription, 11,
         {
             "R R R R B B B G G G G",
             "R R R R B B G G G G",
             "R R R R B B B G G G G",
             "R R R . B B . G G G",
         },
         "R B G R B G", {0, 2, 1}, 10},
        // Showcase page 2: the top row and two stems are one green group holding everything; one
        // green shot straight up the left side (x = -4.5) clears the whole board.
        {10, LevelSet::Subscription, 11,
         {
             "G G G G G G G G G G G",
             ". G . . . . . . G .",
             ". . G . . . . . G . .",
             ". G R R B B R R G .",
             ". . R R B B B R R . .",
             ". . B B R R B B . .",
             ". . . B R R R B . . .",
         },
         "G G G", {1, 0, 2}, 10},
    };
    return levels;
}

}  // namespace game
