#pragma once

#include "texts/Text.h"

// The English texts that every table object answers from where its own table is silent. Built on first use
// and shared by every object; it never changes afterwards.
const TextTable& englishCatalogue();
