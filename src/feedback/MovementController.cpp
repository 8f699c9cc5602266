#include "feedback/MovementController.h"
