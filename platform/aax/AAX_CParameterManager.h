#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IParameter.h"

struct AAX_IAutomationDelegate;

// Owns a plug-in instance's host parameters, in the order they were added. Parameters are added
// and removed on the thread of the host's initialise and uninitialise calls; between those,
// lookups may come from any host thread.
class AAX_CParameterManager {
public:
  AAX_CParameterManager() = default;
  AAX_CParameterManager(const AAX_CParameterManager&) = delete;
  AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;
  ~AAX_CParameterManager();

  // Parameters added from now on are attached to this automation delegate (none when null).
  void Initialize(AAX_IAutomationDelegate* automationDelegate);
  // Deletes every parameter (each unregisters itself) and forgets the automation delegate.
  void Uninitialize();

  // Takes the parameter and returns it, now owned here; a null parameter, or one whose identifier
  // is already registered, is ignored (and deleted) and gives null.
  template <class Parameter> Parameter* AddParameter(std::unique_ptr<Parameter> parameter) {
    static_assert(std::is_base_of_v<AAX_IParameter, Parameter>, "a host parameter");
    Parameter* const added = parameter.get();
    return Adopt(std::unique_ptr<AAX_IParameter>(std::move(parameter))) ? added : nullptr;
  }

  int32_t NumParameters() const { return static_cast<int32_t>(mParameters.size()); }
  // Null outside 0 .. NumParameters() - 1.
  AAX_IParameter* GetParameter(int32_t index) const;
  // Null for a null or unregistered identifier.
  AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const;

private:
  bool Adopt(std::unique_ptr<AAX_IParameter> parameter);

  AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
  std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
};
