package com.storelayer.test;

import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;

/**
 * Class loaders of their own over the test class path, each with fresh copies of the classes
 * (the boot loader as parent): a class initializer that runs again, or an app's loader that
 * the system loader knows nothing of, as on Android.
 */
public final class Isolated {
    private Isolated() {}

    /** A new loader over the class path but the entry whose file name is `without`. */
    public static ClassLoader loader(String without) throws Exception {
        List<URL> urls = new ArrayList<URL>();
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            if (entry.isEmpty()) continue;
            if (new File(entry).getName().equals(without)) continue;
            urls.add(new File(entry).toURI().toURL());
        }
        return new URLClassLoader(urls.toArray(new URL[0]), null);
    }

    /** A fresh, not yet initialized copy of the class of that name. */
    public static Class<?> copyOf(String name) throws Exception {
        return Class.forName(name, false, loader(""));
    }

    /** Loads the native library at `path` from a class of `loader`, so JNI_OnLoad runs there. */
    public static void loadLibrary(ClassLoader loader, String path) throws Throwable {
        Class<?> caller = Class.forName("com.storelayer.test.LibraryLoader", true, loader);
        try {
            caller.getMethod("load", String.class).invoke(null, path);
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }
}
