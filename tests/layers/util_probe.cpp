// Compiled against the util layer alone. With QM_PROBE_BACK_EDGE it also includes a header of
// the format layer, which the util layer must not see.
#include "util/variant.h"
#ifdef QM_PROBE_BACK_EDGE
#include "format/pdb_layout.h"
#endif

namespace quillmate {

Variant LayerProbe() { return Variant(1); }

}  // namespace quillmate
