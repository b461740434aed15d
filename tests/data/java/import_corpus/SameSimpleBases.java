package corpus;

/** Two interfaces with the same simple name, told apart by their outer types. */
@SuppressWarnings("removal")
public class SameSimpleBases implements java.security.Policy.Parameters,
    javax.security.auth.login.Configuration.Parameters, java.security.cert.CertStoreParameters {
  public Object clone() {
    return this;
  }
}
