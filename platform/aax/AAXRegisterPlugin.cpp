/*
 * Runs one plug-in registration. A host-services scope and a HostCollection are set up from the
 * host object, and the describe callback fills the collection. The collection's plug-in definition
 * is then queried and handed back. Every failure becomes an exception, which the catch clauses
 * trace at critical priority and turn into a result code.
 */
#include "platform/aax/AAXRegisterPlugin.h"

#include <exception>

#include "platform/aax/AAX_CheckedResult.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/AAX_ICollection.h"

namespace {

// The collection as the host object hands it out, released when registration ends.
class HostCollection {
public:
  // The reference that QueryInterface adds is released once by the destructor; copying is deleted
  // so it can never be released twice.
  explicit HostCollection(IACFUnknown* host) {
    void* collection = nullptr;
    if (host && host->QueryInterface(IID_AAX_ICollection, &collection) == ACF_OK)
      mCollection = static_cast<AAX_ICollection*>(collection);
  }
  ~HostCollection() {
    if (mCollection)
      mCollection->Release();
  }
  HostCollection(const HostCollection&) = delete;
  HostCollection& operator=(const HostCollection&) = delete;

  AAX_ICollection* Get() const { return mCollection; }

private:
  AAX_ICollection* mCollection = nullptr;
};

void TraceCaught(const char* text) {
  AAX_CHostServices::Trace(kAAX_Trace_Priority_Critical, "AAXRegisterPlugin exception caught: %s", text);
}

} // namespace

AAX_Result AAXRegisterPlugin(IACFUnknown* hostUnknown, IACFUnknown** pluginDefinition,
                             AAX_Result (*describe)(AAX_ICollection* collection)) {
  // Declared outside the try, the scope lives on through the catch clauses that trace.
  const AAX_CHostServices::Scope services(hostUnknown);
  try {
    const HostCollection collection(hostUnknown);
    AAX_CheckedResult result;
    // Assigning a failing code to the AAX_CheckedResult throws AAX::Exception::ResultError, so
    // each check leaves at once, and a null collection never reaches the collection's
    // QueryInterface.
    if (!collection.Get())
      result = AAX_ERROR_NULL_OBJECT;
    result = describe(collection.Get());

    if (!pluginDefinition)
      result = AAX_ERROR_NULL_OBJECT;
    *pluginDefinition = nullptr;
    void* definition = nullptr;
    if (collection.Get()->QueryInterface(IID_IACFPluginDefinition, &definition) != ACF_OK || !definition)
      result = AAX_ERROR_NULL_OBJECT;
    *pluginDefinition = static_cast<IACFUnknown*>(definition);
    return AAX_SUCCESS;
  } catch (const AAX::Exception::ResultError& error) {
    TraceCaught(error.What().c_str());
    // A failing code keeps its own value, while every other exception becomes
    // AAX_ERROR_UNKNOWN_EXCEPTION.
    return error.Result();
  } catch (const AAX::Exception::Any& error) {
    TraceCaught(error.What().c_str());
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  } catch (const std::exception& error) {
    TraceCaught(error.what());
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  } catch (...) {
    AAX_CHostServices::Trace(kAAX_Trace_Priority_Critical, "AAXRegisterPlugin exception caught: unknown");
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}
