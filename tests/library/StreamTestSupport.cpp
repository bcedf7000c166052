#include "StreamTestSupport.h"

namespace tovak::test {

// Registered as the stored files spell them.
Factory<Item> g_item_factory(kItemName);
Factory<Mismatch> g_mismatch_factory(kMismatchName);
Factory<Node> g_node_factory(kNodeName);

} // namespace tovak::test
