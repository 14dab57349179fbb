// Placeholder until the view is written.
namespace corvane::views {}
