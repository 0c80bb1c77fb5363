package com.storelayer.test;

/** Loads a native library on behalf of the class loader that defined this class. */
public final class LibraryLoader {
    private LibraryLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}
