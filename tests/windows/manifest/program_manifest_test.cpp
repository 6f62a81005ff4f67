// Every shipped program's embedded application manifest, read back from the built file as data:
// what it asks of Windows (no elevation, the systems it was tested on) and, for the programs
// with windows, the common controls 6 and the DPI awareness that keeps them crisp when scaled.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "unique_handle.h"

namespace {

struct Element {
  std::map<std::string, std::string> attributes;
  std::string text;
};

// The elements of that local name, whatever their namespace prefix: enough of XML for a manifest,
// whose attribute values are always in double quotes.
std::vector<Element> ElementsNamed(const std::string& xml, const std::string& localName) {
  const std::regex openTag("<(?:[\\w.-]+:)?" + localName + "((?:\\s+[\\w:.-]+\\s*=\\s*\"[^\"]*\")*)\\s*(/?)>");
  const std::regex attribute("([\\w:.-]+)\\s*=\\s*\"([^\"]*)\"");
  std::vector<Element> found;
  for (auto tag = std::sregex_iterator(xml.begin(), xml.end(), openTag); tag != std::sregex_iterator(); ++tag) {
    Element element;
    const std::string attributes = (*tag)[1];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute); a != std::sregex_iterator();
         ++a) {
      element.attributes[(*a)[1]] = (*a)[2];
    }
    if ((*tag)[2].length() == 0) {
      const std::size_t start = static_cast<std::size_t>(tag->position() + tag->length());
      element.text = xml.substr(start, xml.find('<', start) - start);
    }
    found.push_back(std::move(element));
  }
  return found;
}

std::vector<std::string> Texts(const std::vector<Element>& elements) {
  std::vector<std::string> texts;
  for (const Element& element : elements) texts.push_back(element.text);
  return texts;
}

std::vector<std::string> Attributes(const std::vector<Element>& elements, const std::string& name) {
  std::vector<std::string> values;
  for (const Element& element : elements) {
    const auto found = element.attributes.find(name);
    values.push_back(found == element.attributes.end() ? std::string() : found->second);
  }
  return values;
}

// The manifest the loader reads: resource type RT_MANIFEST, id 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID).
std::string EmbeddedManifest(const std::wstring& program) {
  const vorlix::win::UniqueModule module(
      ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return {};
  const HRSRC found = ::FindResourceW(module.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (!found) return {};
  const HGLOBAL loaded = ::LoadResource(module.get(), found);
  const auto* bytes = static_cast<const char*>(::LockResource(loaded));
  return bytes ? std::string(bytes, ::SizeofResource(module.get(), found)) : std::string();
}

struct Program {
  const char* name;
  const wchar_t* path;
  bool hasWindows;
  // The awareness forms it asks for, newest systems first (see the awareness case below).
  const char* dpiAwareness = nullptr;
  const char* dpiAware = nullptr;
};

std::ostream& operator<<(std::ostream& out, const Program& program) { return out << program.name; }

const std::vector<std::string> kSupportedOs = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
};

class ProgramManifest : public testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    manifest = EmbeddedManifest(GetParam().path);
    ASSERT_FALSE(manifest.empty()) << "no manifest resource in the program";
  }
  std::string manifest;
};

TEST_P(ProgramManifest, RunsAsInvokerOnEverySupportedWindows) {
  const std::vector<Element> levels = ElementsNamed(manifest, "requestedExecutionLevel");
  EXPECT_EQ(std::vector<std::string>{"asInvoker"}, Attributes(levels, "level"));
  EXPECT_EQ(std::vector<std::string>{"false"}, Attributes(levels, "uiAccess"));
  EXPECT_EQ(kSupportedOs, Attributes(ElementsNamed(manifest, "supportedOS"), "Id"));
}

TEST_P(ProgramManifest, WindowsGetCommonControlsSixAndPerMonitorAwareness) {
  if (!GetParam().hasWindows) GTEST_SKIP() << "no windows of its own";
  bool commonControlsSix = false;
  for (const Element& identity : ElementsNamed(manifest, "assemblyIdentity")) {
    const auto& a = identity.attributes;
    commonControlsSix |= a.count("name") && a.at("name") == "Microsoft.Windows.Common-Controls" &&
                         a.count("version") && a.at("version") == "6.0.0.0" && a.count("publicKeyToken") &&
                         a.at("publicKeyToken") == "6595b64144ccf1df";
  }
  EXPECT_TRUE(commonControlsSix);
  // Windows 10 1607 and later read dpiAwareness and take the first form they know (PerMonitorV2
  // from 1703 on); earlier systems read dpiAware. The configuration program scales with the monitor
  // only under PerMonitorV2, where the system scales its dialogs: elsewhere it asks for the
  // system's scale ("System", and "true" rather than the per-monitor "true/pm" of 8.1), since under
  // the first per-monitor form nothing would scale it on a monitor of another scale. PKRverChk
  // scales itself.
  EXPECT_EQ(std::vector<std::string>{GetParam().dpiAwareness}, Texts(ElementsNamed(manifest, "dpiAwareness")));
  EXPECT_EQ(std::vector<std::string>{GetParam().dpiAware}, Texts(ElementsNamed(manifest, "dpiAware")));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ProgramManifest,
                         testing::Values(Program{"vorlix_cfg", VORLIX_CFG_PROGRAM, true, "PerMonitorV2, System", "true"},
                                         Program{"PKRverChk", PKRVERCHK_PROGRAM, true, "PerMonitorV2, PerMonitor",
                                                 "true/pm"},
                                         Program{"vorlix_run", VORLIX_RUN_PROGRAM, false},
                                         Program{"pkrcheck", PKRCHECK_PROGRAM, false}),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
