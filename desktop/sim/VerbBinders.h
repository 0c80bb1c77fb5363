#pragma once

#include "desktop/sim/ArgReader.h"
#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// The binders of each command family; the reader stands after the family's first word.
BoundCommand BindStore(ArgReader& reader);
BoundCommand BindPlayer(ArgReader& reader);
BoundCommand BindManager(ArgReader& reader);
BoundCommand BindGame(ArgReader& reader);
BoundCommand BindExpect(ArgReader& reader, const Command& command);

// Help lines of each family.
extern const char* const kStoreHelp;
extern const char* const kPlayerHelp;
extern const char* const kManagerHelp;
extern const char* const kGameHelp;
extern const char* const kExpectHelp;

}  // namespace store::desktop::sim
