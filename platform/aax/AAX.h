#pragma once

#include <cstdint>

// Basic types and codes shared by the host interface and the plug-in.

using AAX_Result = int32_t;
using AAX_CBoolean = uint8_t;
using AAX_CTypeID = uint32_t;
using AAX_CFieldIndex = int32_t;
using AAX_CPropertyValue = int32_t;
using AAX_CParamID = const char*;

enum AAX_EError : AAX_Result {
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  AAX_ERROR_INVALID_ARGUMENT = -20013,
  AAX_ERROR_UNIMPLEMENTED = -20021,
  AAX_ERROR_UNKNOWN_EXCEPTION = -20042,
};

// A four-character identifier: the first character in the most significant byte.
constexpr AAX_CTypeID AAX_FourCC(const char (&text)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// Stem formats: (layout number << 16) | channels.
constexpr int32_t AAX_eStemFormat_None = static_cast<int32_t>(0xFF9C0000u);

enum AAX_EParameterType : int32_t { AAX_eParameterType_Discrete = 0, AAX_eParameterType_Continuous = 1 };

enum AAX_EMIDINodeType : int32_t {
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

enum AAX_EDataInPortType : int32_t { AAX_eDataInPortType_Unbuffered = 0, AAX_eDataInPortType_Buffered = 1 };

// Where a parameter update comes from; the plug-in does not act on it.
enum AAX_EUpdateSource : int32_t { AAX_eUpdateSource_Unspecified = 0, AAX_eUpdateSource_Parameter = 1 };

// Creation procedures registered on an effect descriptor.
enum AAX_EProcPtrID : int32_t {
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1,
};

// Component properties by number.
enum AAX_EProperty : int32_t {
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_DSP_AudioBufferLength = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_HybridOutputStemFormat = 90,
  AAX_eProperty_HybridInputStemFormat = 91,
  AAX_eProperty_SupportsSideChainInput = 116,
  AAX_eProperty_UsesClientGUI = 151,
  AAX_eProperty_UsesTransport = 300,
  AAX_eProperty_Constraint_AlwaysProcess = 304,
  AAX_eProperty_UsesTransportNode = 306,
};

// Trace priority with which the SDK reports registration failures.
constexpr int32_t kAAX_Trace_Priority_Critical = 0x8000000;
