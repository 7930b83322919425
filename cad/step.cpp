/*
 * Writes solids as the text of one STEP file without touching the disk. A document holds the
 * shapes and their names, the kernel transfers it to a STEP model, and the header and occurrence
 * numbers are set on that model before it is printed and its text encoded. A single solid stands
 * alone; several become components of a named assembly. The kernel's application, parameters and
 * messenger belong to the process, so successive calls share them. Kernel failures come back as an
 * empty string.
 */
#include "cad/step.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <IFSelect_WorkSession.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <Standard_Failure.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_WorkSession.hxx>

#include <cstdio>
#include <sstream>

#include "cad/utf8.h"

namespace kerunda {

namespace {

// The flag makes the kernel decode UTF-8; without it each byte would become a character of its
// own.
TCollection_ExtendedString Extended(const std::string& utf8) {
  return TCollection_ExtendedString(utf8.c_str(), Standard_True);
}

// The UTF-8 bytes go into the model unchanged and are encoded with the rest of the printed file by
// StepString.
Handle(TCollection_HAsciiString) Ascii(const std::string& utf8) {
  return new TCollection_HAsciiString(utf8.c_str());
}

// The kernel's notes on every transfer are not the program's output.
void QuietKernel() {
  // A static local runs its initialiser once, even with several threads, so later calls cost
  // nothing.
  static const bool quiet = [] {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)quiet;
}

std::string TimeStamp(const std::tm& t) {
  char text[96];
  // tm counts years from 1900 and months from 0: 124 and 0 give 2024-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

void WriteHeader(const Handle(StepData_StepModel)& model, const TStepHeader& header) {
  APIHeaderSection_MakeHeader make(model);
  const TDesignProperties& p = header.properties;
  make.SetName(Ascii(header.file_name));
  make.SetTimeStamp(Ascii(TimeStamp(header.moment)));
  make.SetAuthorValue(1, Ascii(p.author));
  make.SetOrganizationValue(1, Ascii(std::string()));
  make.SetOriginatingSystem(Ascii(header.system));
  make.SetAuthorisation(Ascii(p.checker));
  // Three fixed places, counted from 1: an empty property keeps its slot, so the revision stays
  // third.
  Handle(Interface_HArray1OfHAsciiString) description = new Interface_HArray1OfHAsciiString(1, 3);
  description->SetValue(1, Ascii(p.project));
  description->SetValue(2, Ascii(p.drawing_number));
  description->SetValue(3, Ascii(p.revision));
  make.SetDescription(description);
  make.Apply(model);
}

}  // namespace

// Neighbouring characters beyond ASCII share one escape: "Pružina" becomes "Pru\X2\017E\X0\ina".
// ASCII, backslashes included, passes unchanged, which lets this run over a whole file without
// harming its syntax.
std::string StepString(const std::string& utf8) {
  std::string out;
  std::string run;  // hex of UTF-16 code units
  auto close_run = [&] {
    // Called before each ASCII character, so without this test plain text would fill with empty
    // escapes.
    if (run.empty()) return;
    out += "\\X2\\" + run + "\\X0\\";
    run.clear();
  };
  auto unit = [&run](unsigned value) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", value);
    run += hex;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      close_run();
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    unsigned code = NextCodePoint(utf8, i);
    // Beyond four hex digits a surrogate pair is needed: U+1F600 leaves F600, which splits into
    // D83D and DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      unit(0xd800 + (code >> 10));
      unit(0xdc00 + (code & 0x3ffu));
    } else {
      unit(code);
    }
  }
  // Text that ends in an encoded character still has its run open.
  close_run();
  return out;
}

std::string StepBytes(const std::vector<TNamedSolid>& solids, const std::string& assembly,
                      const TStepHeader& header) {
  QuietKernel();
  try {
    Handle(TDocStd_Document) document;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    if (solids.size() == 1) {
      TDataStd_Name::Set(shapes->AddShape(solids.front().shape, Standard_False), Extended(solids.front().name));
    } else {
      const TDF_Label nest = shapes->NewShape();
      TDataStd_Name::Set(nest, Extended(assembly));
      for (const TNamedSolid& solid : solids) {
        const TDF_Label part = shapes->AddShape(solid.shape, Standard_False);
        TDataStd_Name::Set(part, Extended(solid.name));
        // The identity location keeps each solid where it was built; the occurrence carries the
        // same name as its part.
        TDataStd_Name::Set(shapes->AddComponent(nest, part, TopLoc_Location()), Extended(solid.name));
      }
      // Rebuilds the assembly's shape from the components just added.
      shapes->UpdateAssemblies();
    }

    STEPCAFControl_Writer writer;
    // Set after the writer is made, since making it registers these parameters with the kernel.
    // They stay set for the process.
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", "MM");
    writer.SetNameMode(Standard_True);
    const bool transferred = writer.Transfer(document, STEPControl_AsIs);
    // Closed before the result is looked at, so a refused transfer does not leave the document
    // open in the application.
    XCAFApp_Application::GetApplication()->Close(document);
    if (!transferred) return {};

    STEPControl_Writer& step = writer.ChangeWriter();
    const Handle(StepData_StepModel) model = step.Model();
    WriteHeader(model, header);
    // The kernel numbers the nests' part occurrences by a counter of the
    // process: the second export of a window would differ from the first.
    // They are numbered in each file instead.
    int occurrence = 0;
    // Entities count from 1. A nest of two springs gets the numbers 1 and 2; a single part has no
    // occurrence to number.
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i)
      if (const auto usage = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(model->Value(i)); !usage.IsNull())
        usage->SetId(new TCollection_HAsciiString(++occurrence));
    const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(step.WS()->Protocol());
    if (model.IsNull() || protocol.IsNull()) return {};
    StepData_StepWriter out(model);
    out.SendModel(protocol);
    std::ostringstream bytes;
    if (!out.Print(bytes)) return {};
    // The kernel writes the names' letters beyond ASCII as they are; a
    // STEP file holds them encoded.
    return StepString(bytes.str());
  } catch (const Standard_Failure&) {
    // The caller sees a kernel exception just as it sees a refused transfer, and reports both with
    // the same message.
    return {};
  }
}

}  // namespace kerunda
