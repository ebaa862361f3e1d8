/*
 * Loads the built plug-in module as a host would and calls it only through its exported ACF entry
 * points. Module opens the library once and keeps any load error in gLoadError for the fixture's
 * SetUp to report. Symbol and Export look up a name and cast it to the entry point's procedure
 * type. The tests check which names are exported, the fixed answers of the simple entry points,
 * what registration tells a RecordingHost, and that ACFCanUnloadNow follows the life of the
 * objects the module hands out.
 */
#include "platform/aax/ACFExports.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>

#include "ExpectedCalls.h"
#include "tools/orvel-host/DynamicLibrary.h"

namespace {

std::string gLoadError;

// The built module, loaded once and reached through its exports only, as a host does.
void* Module() {
  // The function-local static opens the library on first use only; later calls, and every test,
  // get the same handle.
  static void* const module = orvel::host::OpenLibrary(ORVEL_MODULE_PATH, gLoadError);
  return module;
}

void* Symbol(const char* name) {
  // Lookup errors are dropped, so a missing name shows up as a null pointer.
  std::string error;
  return orvel::host::FindSymbol(Module(), name, error);
}

template <class Proc> Proc Export(const char* name) {
  // The cast is only correct when Proc matches the exported function's signature.
  return reinterpret_cast<Proc>(Symbol(name));
}

class ACFExports : public testing::Test {
protected:
  // Failing here stops a test, with the loader's message, before any null symbol is called.
  void SetUp() override { ASSERT_NE(Module(), nullptr) << gLoadError; }
};

TEST_F(ACFExports, TheModuleExportsTheSevenEntryPointsOnly) {
  for (const char* name : {"ACFCanUnloadNow", "ACFGetClassFactory", "ACFGetSDKVersion",
                           "ACFRegisterComponent", "ACFRegisterPlugin", "ACFShutdown", "ACFStartup"})
    EXPECT_NE(Symbol(name), nullptr) << name;
  // The registration road inside stays hidden, and so do the framework's entry point and runtime.
  for (const char* name :
       {"_Z17AAXRegisterPluginP11IACFUnknownPPS_", "_Z25RegisterEffectDescriptionP15AAX_ICollection",
        "_ZN11CACFUnknown15LiveObjectCountEv", "DllMain", "_ZN5iplug2os12ModuleHandleEv"})
    EXPECT_EQ(Symbol(name), nullptr) << name;
}

TEST_F(ACFExports, TheFixedAnswers) {
  uint64_t version = 0;
  EXPECT_EQ(Export<ACFGetSDKVersionProc>("ACFGetSDKVersion")(&version), ACF_OK);
  EXPECT_EQ(version, kACFSDKVersion);
  // A null output pointer is refused.
  EXPECT_EQ(Export<ACFGetSDKVersionProc>("ACFGetSDKVersion")(nullptr), ACF_E_POINTER);

  RecordingHost host;
  // The outputs are preset to non-null values so that the calls can be seen to clear them; the
  // class factory answers -20009.
  void* factory = &host;
  EXPECT_EQ(Export<ACFGetClassFactoryProc>("ACFGetClassFactory")(&host, &IID_IACFUnknown, &IID_IACFUnknown,
                                                                 &factory),
            -20009);
  EXPECT_EQ(factory, nullptr);
  IACFUnknown* component = &host;
  EXPECT_EQ(Export<ACFRegisterComponentProc>("ACFRegisterComponent")(&host, 0, &component), ACF_OK);
  EXPECT_EQ(component, nullptr);
  EXPECT_EQ(Export<ACFStartupProc>("ACFStartup")(&host), ACF_OK);
  EXPECT_EQ(Export<ACFShutdownProc>("ACFShutdown")(&host), ACF_OK);
  // None of these calls may call back into the host.
  EXPECT_TRUE(host.Log().Lines().empty());
}

TEST_F(ACFExports, RegistrationDescribesTheEffectAndItsObjectsHoldTheModule) {
  RecordingHost host;
  IACFUnknown* definition = nullptr;
  ASSERT_EQ(Export<ACFRegisterPluginProc>("ACFRegisterPlugin")(&host, &definition), ACF_OK);
  EXPECT_EQ(definition, &host.Collection().Definition());
  // Two components are added to the effect, and the effect is added once, under its identifier,
  // with 0.
  EXPECT_EQ(host.Log().LinesOf("effect.AddComponent").size(), 2u);
  EXPECT_EQ(host.Log().LinesOf("collection.AddEffect"),
            std::vector<std::string>{Call("collection.AddEffect", "com.MorrowQuill.aax.Orvel", 0)});

  const auto canUnload = Export<ACFCanUnloadNowProc>("ACFCanUnloadNow");
  // With no objects alive, the module can be unloaded.
  ASSERT_EQ(canUnload(), ACF_OK);
  const std::vector<orvel::host::ProcedureRecord> procedures =
      host.Collection().Record().effects.back().procedures;
  ASSERT_EQ(procedures.size(), 2u);
  // The first procedure creates an object. Holding one reference to it makes the module refuse to
  // unload, and releasing it allows unloading again.
  IACFUnknown* instance = procedures[0].proc();
  ASSERT_NE(instance, nullptr);
  instance->AddRef();
  EXPECT_EQ(canUnload(), ACF_FALSE);
  instance->Release();
  EXPECT_EQ(canUnload(), ACF_OK);
}

TEST_F(ACFExports, AnExceptionLeavingRegistrationIsUnexpected) {
  RecordingHost host;
  // Registration meets a null descriptor and then a trace that throws an int rather than a
  // std::exception.
  host.Log().AnswerNull("collection.NewDescriptor");
  host.Log().Throw("services.Trace", [] { throw 1; });
  IACFUnknown* definition = nullptr;
  // The exception must not leave the module: the entry point answers E_UNEXPECTED, and both
  // reference counts back at 0 show it let go of the services and the collection it held.
  EXPECT_EQ(Export<ACFRegisterPluginProc>("ACFRegisterPlugin")(&host, &definition), E_UNEXPECTED);
  EXPECT_EQ(host.Services().References(), 0);
  EXPECT_EQ(host.Collection().References(), 0);
}

} // namespace
