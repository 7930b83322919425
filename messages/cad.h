#pragma once
// The texts of the springs' CAD files: the solids' names, the drawings'
// captions and the errors of a shape that cannot be made.

#include <string>
#include <string_view>

namespace kerunda::messages {

// A solid's name in the STEP file: "sek vnější", "prim vnitřní".
std::string CadSpringName(std::string_view stage_key, bool outer);
// A nest's name: "sek hnízdo".
std::string CadNestName(std::string_view stage_key);

inline constexpr const char* kCadBadDimensions = "průměr drátu, střední průměr nebo délka nedávají pružinu";
inline constexpr const char* kCadBadCoils = "počty závitů nedávají pružinu";
inline constexpr const char* kCadCoilsTouch = "činné závity by se dotýkaly";
inline constexpr const char* kCadKernelFailed = "jádro CAD z ní nevytvořilo platné těleso";
// "Pružinu sek vnější nelze vymodelovat: činné závity by se dotýkaly"
std::string CadSpringFailed(std::string_view name, std::string_view reason);
inline constexpr const char* kCadNotCalculated = "Nic není spočteno: soubory CAD vznikají z výsledků výpočtu";

// The drawing (DXF) of one spring.
inline constexpr const char* kCadLayerOutline = "OBRYS";
inline constexpr const char* kCadLayerCentre = "OSY";
inline constexpr const char* kCadLayerDimensions = "KOTY";
inline constexpr const char* kCadLayerText = "TEXT";
inline constexpr const char* kCadDrawingScale = "Měřítko 1 : 1, rozměry v mm";
inline constexpr const char* kCadDrawingFree = "volná pružina";

// The window's export.
inline constexpr const char* kMenuExportCad = "Export do &CAD…";
inline constexpr const char* kCadExportProgress = "Vytvářím modely pružin pro CAD…";

}  // namespace kerunda::messages
