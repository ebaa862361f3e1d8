#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_CPacketDispatcher.h"
#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "platform/aax/AAX_IParameter.h"

// The SDK's plug-in side of the host interface: host parameters, packet dispatch, the change
// counter and the host's services, with default answers that a plug-in overrides where it has
// its own. Initialize and Uninitialize come from the host's main thread; parameter queries,
// requests and updates from any host thread, possibly several at once, while the audio thread
// reads parameter values.
//
// Normalised values from the host are limited to 0..1. NaN is no value: every call that takes
// one refuses it with AAX_ERROR_INVALID_ARGUMENT, changing and counting nothing.
class AAX_CEffectParameters : public AAX_IEffectParameters {
public:
  AAX_CEffectParameters() = default;
  ~AAX_CEffectParameters() override;

  // Takes the host's controller, automation delegate and transport from iController (each may be
  // missing; AAX_ERROR_NULL_OBJECT without iController), then sets up the host parameters. A
  // repeated Initialize starts afresh.
  AAX_Result Initialize(IACFUnknown* iController) override;
  // Deletes the host parameters and lets go of the host's services.
  AAX_Result Uninitialize() override;

  // Every query below answers AAX_ERROR_INVALID_PARAMETER_ID for an identifier no host parameter
  // bears, and AAX_ERROR_NULL_OBJECT for a missing output.
  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  // "MasterBypassID" when a host parameter bears that identifier, else the empty text.
  AAX_Result GetMasterBypassParameter(AAX_IString* id) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) const override;
  AAX_Result GetParameterName(AAX_CParamID id, AAX_IString* name) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
  AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const override;
  // The text is the display's answer, "String Not Found" included.
  AAX_Result GetParameterValueString(AAX_CParamID id, AAX_IString* text, int32_t maxLength) const override;
  AAX_Result GetParameterStringFromValue(AAX_CParamID id, double normalized, AAX_IString* text,
                                         int32_t maxLength) const override;
  // AAX_ERROR_INVALID_STRING_CONVERSION when the text names no value.
  AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalized,
                                         const AAX_IString& text) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* normalized) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* normalized) const override;

  // A request through the host parameter (to the automation delegate when there is one).
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double normalized) override;
  // The host parameter takes the value, its packets are marked dirty and the change is counted;
  // gives the dispatcher's result. A plug-in that overrides it inserts its own step between
  // ApplyToHostParameter and FinishHostParamUpdate.
  AAX_Result OnHostParamUpdate(AAX_CParamID id, double normalized, AAX_EUpdateSource source) override;
  // The current normalised value plus delta, limited to 0..1, as an update through OnHostParamUpdate.
  AAX_Result UpdateParameterNormalizedRelative(AAX_CParamID id, double delta) override;
  // The change counter, when it is not negative.
  AAX_Result GetNumberOfChanges(int32_t* changes) const override;

  // One chunk; the others answer as for a chunk this part does not know, for the plug-in to
  // override with its own.
  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result ChunkIdAtIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result ChunkByteSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result WriteChunk(AAX_CTypeID chunkID, HostChunkRecord* chunk) const override;
  AAX_Result RestoreChunk(AAX_CTypeID chunkID, const HostChunkRecord* chunk) override;
  // Equal: there is no state of this part that a chunk could differ from.
  AAX_Result CompareChunkWithState(const HostChunkRecord* chunk, AAX_CBoolean* equal) const override;

  // Nothing to do here; the framework layer overrides them.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;
  AAX_Result GenerateCoefficients() override;

protected:
  // Creates the host parameters and adds them to Parameters(); runs once per Initialize, after the
  // host's services are taken. A non-zero result ends Initialize with it.
  virtual AAX_Result SetUpHostParameters();

  // The first steps of every host update: finds the host parameter (AAX_ERROR_INVALID_PARAMETER_ID),
  // refuses NaN (AAX_ERROR_INVALID_ARGUMENT), limits normalized to 0..1 in place and lets the host
  // parameter take it.
  AAX_Result ApplyToHostParameter(AAX_CParamID id, double& normalized);
  // The last steps: marks the identifier's packets dirty, counts the change and gives the
  // dispatcher's result.
  AAX_Result FinishHostParamUpdate(AAX_CParamID id);

  AAX_IParameter* FindParameter(AAX_CParamID id) const { return mParameterManager.GetParameterByID(id); }
  AAX_CParameterManager& Parameters() { return mParameterManager; }
  const AAX_CParameterManager& Parameters() const { return mParameterManager; }
  AAX_CPacketDispatcher& PacketDispatcher() { return mPacketDispatcher; }
  // Safe from several host threads at once.
  void CountChange() { mNumberOfChanges.fetch_add(1, std::memory_order_relaxed); }

  // The host's services from the last Initialize; null when the host gave none.
  AAX_IController* Controller() const { return mController.Get(); }
  AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomationDelegate.Get(); }
  AAX_ITransport* Transport() const { return mTransport.Get(); }

private:
  // One reference to a host interface, taken with QueryInterface and released on reset.
  template <class Interface> class HostInterface {
  public:
    HostInterface() = default;
    HostInterface(const HostInterface&) = delete;
    HostInterface& operator=(const HostInterface&) = delete;
    ~HostInterface() { Reset(); }

    void Acquire(IACFUnknown& unknown, const acfIID& iid) {
      Reset();
      void* found = nullptr;
      if (unknown.QueryInterface(iid, &found) == ACF_OK)
        mInterface = static_cast<Interface*>(found);
    }
    void Reset() {
      if (mInterface)
        mInterface->Release();
      mInterface = nullptr;
    }
    Interface* Get() const { return mInterface; }

  private:
    Interface* mInterface = nullptr;
  };

  void DropHostState();

  // Declared before the parameters so that these outlive them: a parameter unregisters itself
  // from the automation delegate when it is deleted.
  HostInterface<AAX_IController> mController;
  HostInterface<AAX_IAutomationDelegate> mAutomationDelegate;
  HostInterface<AAX_ITransport> mTransport;
  AAX_CParameterManager mParameterManager;
  AAX_CPacketDispatcher mPacketDispatcher;
  std::atomic<int32_t> mNumberOfChanges{0};
};
