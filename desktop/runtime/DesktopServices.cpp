// Placeholder translation unit until the runtime's sources land.
namespace store::desktop {}
