#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_IHostServices.h"

// Host-side objects for registration tests. Every call on them is written to one shared log as
// "object.Method(arguments)", so a test sees the order across objects; any call can be made to
// fail with a code, any creating call to answer null, and any call to throw.

std::string CallArg(int64_t value);
std::string CallArg(const char* text);
std::string CallArg(const std::string& text);

template <class... Args> std::string Call(const std::string& name, const Args&... args) {
  const std::vector<std::string> arguments{CallArg(args)...};
  std::string text = name + "(";
  for (size_t i = 0; i < arguments.size(); ++i)
    text += (i ? ", " : "") + arguments[i];
  return text + ")";
}

class CallLog {
public:
  // Logs the call, runs a planned throw and answers the planned result (0 unless failing).
  AAX_Result Record(const std::string& name, const std::string& call);
  bool AnswersNull(const std::string& name) const { return mNulls.count(name) != 0; }

  void Fail(const std::string& name, AAX_Result code) { mFailures[name] = code; }
  void AnswerNull(const std::string& name) { mNulls.insert(name); }
  void Throw(const std::string& name, std::function<void()> thrower) { mThrowers[name] = std::move(thrower); }

  const std::vector<std::string>& Calls() const { return mCalls; }
  // The logged calls of one method, in order.
  std::vector<std::string> CallsOf(const std::string& name) const;

private:
  std::vector<std::string> mCalls;
  std::map<std::string, AAX_Result> mFailures;
  std::set<std::string> mNulls;
  std::map<std::string, std::function<void()>> mThrowers;
};

// Every method of the component descriptor, to make them all fail.
extern const std::vector<std::string> kComponentMethods;

class RecordingPropertyMap final : public AAX_IPropertyMap {
public:
  explicit RecordingPropertyMap(CallLog& log) : mLog(log) {}
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;

private:
  CallLog& mLog;
};

class RecordingComponent final : public AAX_IComponentDescriptor {
public:
  explicit RecordingComponent(CallLog& log) : mLog(log) {}
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddClock(AAX_CFieldIndex field) override;
  AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t sizeInBytes, uint32_t options) override;
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* nodeName,
                         uint32_t channelMask) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  // Logs the procedure as "render" when it is the framework's render callback, the map as "map"
  // when it is this component's latest one.
  AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                   void* instanceInitProc, void* backgroundProc, void* selectorOut) override;

private:
  CallLog& mLog;
  std::vector<std::unique_ptr<RecordingPropertyMap>> mMaps;
};

class RecordingEffect final : public AAX_IEffectDescriptor {
public:
  explicit RecordingEffect(CallLog& log) : mLog(log) {}
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  // Logs the component by its creation number, "component#0" for the first.
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  // Logs the framework's creation procedures as "create-parameters" and "create-gui".
  AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_EProcPtrID procID) override;

  const std::vector<AAX_CCreateObjectProc>& Procedures() const { return mProcedures; }

private:
  CallLog& mLog;
  std::vector<std::unique_ptr<RecordingComponent>> mComponents;
  std::vector<AAX_CCreateObjectProc> mProcedures;
};

// Counts its references; the tests own it.
class CountedUnknown : public IACFUnknown {
public:
  acfResult QueryInterface(const acfIID&, void** out) override {
    *out = nullptr;
    return ACF_E_NOINTERFACE;
  }
  acfUInt32 AddRef() override { return static_cast<acfUInt32>(++mReferences); }
  acfUInt32 Release() override { return static_cast<acfUInt32>(--mReferences); }
  int References() const { return mReferences; }

private:
  int mReferences = 0;
};

class RecordingCollection final : public AAX_ICollection {
public:
  explicit RecordingCollection(CallLog& log) : mLog(log) {}
  // Hands out the plug-in definition for IID_IACFPluginDefinition, logged as "plugin-definition".
  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return static_cast<acfUInt32>(++mReferences); }
  acfUInt32 Release() override { return static_cast<acfUInt32>(--mReferences); }

  AAX_IEffectDescriptor* NewDescriptor() override;
  // Logs the descriptor as "effect" when it is the latest one made here.
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  int References() const { return mReferences; }
  CountedUnknown& Definition() { return mDefinition; }
  RecordingEffect* LatestEffect() const { return mEffects.empty() ? nullptr : mEffects.back().get(); }

private:
  CallLog& mLog;
  int mReferences = 0;
  CountedUnknown mDefinition;
  std::vector<std::unique_ptr<RecordingEffect>> mEffects;
};

struct AssertionReport {
  std::string file;
  int32_t line;
  std::string note;
  int32_t flags;
};

class RecordingHostServices final : public AAX_IHostServices {
public:
  explicit RecordingHostServices(CallLog& log) : mLog(log) {}
  acfResult QueryInterface(const acfIID&, void** out) override {
    *out = nullptr;
    return ACF_E_NOINTERFACE;
  }
  acfUInt32 AddRef() override { return static_cast<acfUInt32>(++mReferences); }
  acfUInt32 Release() override { return static_cast<acfUInt32>(--mReferences); }
  // Logged as "services.Trace(priority, message)".
  void Trace(int32_t priority, const char* message) override;
  // Logged as "services.HandleAssertFailure(note, flags)"; the position goes to Reports().
  void HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;

  int References() const { return mReferences; }
  const std::vector<AssertionReport>& Reports() const { return mReports; }

private:
  CallLog& mLog;
  int mReferences = 0;
  std::vector<AssertionReport> mReports;
};

// The host object handed to registration: answers the collection and, when offered, the services.
class RecordingHost final : public IACFUnknown {
public:
  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return 1; }
  acfUInt32 Release() override { return 1; }

  CallLog log;
  RecordingCollection collection{log};
  RecordingHostServices services{log};
  bool offersCollection = true;
  bool offersServices = true;
};
