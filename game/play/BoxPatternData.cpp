#include "game/play/BoxPatternData.h"
