namespace tess { int AppPlaceholder() { return 0; } }
