#pragma once

// A value mapped onto the straight line through (inputMin, outputAtMin) and (inputMax, outputAtMax).
// Inputs outside the input range continue the same line: there is no clamping.
struct LinearRangeMap {
  double input = 0.0;
  double inputMin = 0.0;
  double inputMax = 0.0;
  double outputAtMin = 0.0;
  double outputAtMax = 0.0;
  double result = 0.0;

  void Set(double x, double xMin, double xMax, double yAtMin, double yAtMax) {
    input = x;
    inputMin = xMin;
    inputMax = xMax;
    outputAtMin = yAtMin;
    outputAtMax = yAtMax;
    result = outputAtMin - ((input - inputMin) / (inputMax - inputMin)) * (outputAtMin - outputAtMax);
  }
};
