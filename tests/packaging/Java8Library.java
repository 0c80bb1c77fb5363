import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Enumeration;
import java.util.HashSet;
import java.util.Set;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipOutputStream;

/**
 * Writes the java.base API of Java 8, as javac --release 8 sees it (the JDK's lib/ct.sym), into
 * a jar of class files that ProGuard 6 reads as its library: ProGuard 6 stops at class files
 * newer than Java 13, so the version of each stripped class is set to Java 8's. The bridge
 * jars are compiled for Java 8, and Android offers about that API, so this is the library they
 * are shrunk against.
 *
 * Usage: java Java8Library.java <output jar>
 */
public final class Java8Library {
    private static final int JAVA_8_MAJOR = 52;

    public static void main(String[] args) throws IOException {
        if (args.length != 1) {
            throw new IllegalArgumentException("usage: Java8Library <output jar>");
        }
        Path ctSym = Paths.get(System.getProperty("java.home"), "lib", "ct.sym");
        Set<String> written = new HashSet<>();
        try (ZipFile in = new ZipFile(ctSym.toFile());
                OutputStream file = Files.newOutputStream(Paths.get(args[0]));
                ZipOutputStream out = new ZipOutputStream(file)) {
            Enumeration<? extends ZipEntry> entries = in.entries();
            while (entries.hasMoreElements()) {
                ZipEntry entry = entries.nextElement();
                // "<releases>/<module>/<package path>/<Class>.sig"; releases are letters or
                // digits, one per release the entry is valid for ("87" = releases 8 and 7).
                String[] parts = entry.getName().split("/", 3);
                if (parts.length != 3 || parts[0].indexOf('8') < 0
                        || !parts[1].equals("java.base") || !parts[2].endsWith(".sig")) {
                    continue;
                }
                String name = parts[2].substring(0, parts[2].length() - 4) + ".class";
                if (!written.add(name)) continue;
                byte[] data;
                try (InputStream stream = in.getInputStream(entry)) {
                    data = stream.readAllBytes();
                }
                data[6] = 0;
                data[7] = (byte) JAVA_8_MAJOR;
                out.putNextEntry(new ZipEntry(name));
                out.write(data);
                out.closeEntry();
            }
        }
        if (written.isEmpty()) {
            throw new IllegalStateException(ctSym + " holds no java.base classes of Java 8");
        }
        System.out.println(written.size() + " classes of the Java 8 API in " + args[0]);
    }
}
