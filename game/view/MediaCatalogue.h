// The game's pictures, sounds and music: the names the game asks for and the files under media/ that hold them.
#pragma once

#include "ResourceManager.h"

// In loading order. The program's resource manager is given it at start-up.
const ResourceManager::Catalogue& mediaCatalogue();
