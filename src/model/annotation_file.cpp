#include "model/annotation_file.h"
// placeholder, being written
namespace corvane {
std::vector<Annotation> parseAnnotations(std::string_view) { return {}; }
std::string annotationRecord(const Annotation&) { return {}; }
void loadAnnotationList(Game&) {}
}  // namespace corvane
