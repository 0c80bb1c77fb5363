# Build settings of the app. Placeholders of the right form; a release build sets the real
# store-issued values with -D on the cmake command line.
