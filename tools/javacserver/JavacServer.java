// A warm Java compiler for the tests: one process compiles on each request, so that a test that
// compiles after every step does not start a compiler each time.
//
// Request (stdin, UTF-8), one path a line:
//   COMPILE <id>
//   <source file>...
//   END
// Answer (stdout): "RESULT <id> <errors>", then each error's text (file:line: message and the
// lines javac adds, joined by " | " into one line), then "@@DONE <id>". The classes go to a scratch folder of the process.
import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public final class JavacServer {
  private JavacServer() {}

  public static void main(String[] args) throws Exception {
    JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
    PrintStream out = new PrintStream(System.out, true, StandardCharsets.UTF_8);
    if (compiler == null) {
      out.println("NOCOMPILER");
      return;
    }
    Path classes = Files.createTempDirectory("javacserver");
    classes.toFile().deleteOnExit();
    BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
    StandardJavaFileManager files = compiler.getStandardFileManager(null, Locale.ROOT, StandardCharsets.UTF_8);
    out.println("READY");
    String line;
    while ((line = in.readLine()) != null) {
      if (!line.startsWith("COMPILE ")) continue;
      String id = line.substring(8).trim();
      List<File> sources = new ArrayList<>();
      while ((line = in.readLine()) != null && !line.equals("END"))
        if (!line.isEmpty()) sources.add(new File(line));
      List<String> errors = new ArrayList<>();
      if (!sources.isEmpty()) {
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        List<String> options = List.of("-nowarn", "-encoding", "UTF-8", "-proc:none", "-implicit:none", "-d",
                                        classes.toString());
        try {
          compiler.getTask(null, files, diagnostics, options, null, files.getJavaFileObjectsFromFiles(sources)).call();
          for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
            if (d.getKind() != Diagnostic.Kind.ERROR) continue;
            String where = d.getSource() == null ? "" : d.getSource().getName() + ":" + d.getLineNumber() + ": ";
            errors.add(where + d.getMessage(Locale.ROOT));
          }
        } catch (RuntimeException e) {
          errors.add("the compiler failed: " + e);
        }
      }
      out.println("RESULT " + id + " " + errors.size());
      for (String e : errors) out.println(e.replace("\r", "").replace("\n", " | "));
      out.println("@@DONE " + id);
    }
  }
}
