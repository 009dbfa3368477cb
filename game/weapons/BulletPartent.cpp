#include "game/weapons/BulletPartent.h"
