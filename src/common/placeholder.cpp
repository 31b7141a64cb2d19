// Placeholder until the folder has its first unit.
namespace vartash { [[maybe_unused]] static int placeholder_common = 0; }
