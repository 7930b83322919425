#pragma once
// The springs' CAD files from the last results of a command core: what the
// CAD module gives the window and the batch tool.

#include "core/cad_module.h"
#include "params/properties.h"

namespace kerunda {

TCadFiles StepFiles(const TCommandCore& core, const std::tm& moment, const TCadProgress& progress);
TCadFiles DxfFiles(const TCommandCore& core);

// The STEP files of a calculated design, with the title rows of
// `properties` in their header.
TCadFiles StepFilesOf(const TSuspensionDesign& design, const TDesignProperties& properties, const std::tm& moment,
                      const TCadProgress& progress);

}  // namespace kerunda
