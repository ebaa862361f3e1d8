// A library made only of what it links whole.
