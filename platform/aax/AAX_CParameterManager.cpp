/*
 * Owns parameters in a vector in the order added, attaching each new one to the automation
 * delegate given to Initialize and refusing an identifier already present, found by linear search.
 * Uninitialize and the destructor destroy every parameter, which detach themselves, before the
 * delegate is forgotten.
 */
#include "platform/aax/AAX_CParameterManager.h"

#include <cstring>

AAX_CParameterManager::~AAX_CParameterManager() {
  Uninitialize();
}

void AAX_CParameterManager::Initialize(AAX_IAutomationDelegate* automationDelegate) {
  mAutomationDelegate = automationDelegate;
}

void AAX_CParameterManager::Uninitialize() {
  // Cleared first so each parameter's destructor unregisters from the delegate while it is still
  // set here.
  mParameters.clear();
  mAutomationDelegate = nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const {
  if (index < 0 || index >= NumParameters())
    return nullptr;
  return mParameters[static_cast<std::size_t>(index)].get();
}

// A plug-in has a dozen parameters: a linear search beats hashing the identifier.
AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const {
  if (!identifier)
    return nullptr;
  for (const std::unique_ptr<AAX_IParameter>& parameter : mParameters)
    if (std::strcmp(parameter->Identifier(), identifier) == 0)
      return parameter.get();
  return nullptr;
}

bool AAX_CParameterManager::Adopt(std::unique_ptr<AAX_IParameter> parameter) {
  // A refused parameter is deleted when the unique_ptr leaves this scope.
  if (!parameter || GetParameterByID(parameter->Identifier()))
    return false;
  // Initialize affects only later additions; a parameter added without a delegate stays detached.
  if (mAutomationDelegate)
    parameter->SetAutomationDelegate(mAutomationDelegate);
  mParameters.push_back(std::move(parameter));
  return true;
}
