/*
 * Passes its own type but no describe function, so the row's effect label stays untouched.
 */
#include "upgrades/ExampleUpgrade.h"

namespace gf {

ExampleUpgrade::ExampleUpgrade() : Upgrade<float>(Type::Of<ExampleUpgrade>()) {}

}  // namespace gf
